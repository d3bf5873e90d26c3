// The fatal error report: each error number's message, the written form of the report, the
// place of the failing call in it, and how the system's reasons for a failed open or read of the
// recipe file map onto error numbers.
#include "console/FatalError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <string>
#include <string_view>

#include "recipes/FileFailures.h"

namespace zarnobel {
namespace {

// One row of the message table: a number given to errorMessage and the exact text it must return.
struct MessageCase {
    int errorNumber;
    std::string_view message;
};

TEST(FatalError, EachNumberNamesItsFailure) {
    // Numbers 1, 54 and 255 share "Unprintable error", the text for a number without a message of
    // its own, so an unlisted number still gives a readable report.
    const MessageCase cases[] = {
        {5, "Illegal function call"}, {7, "Out of memory"},     {14, "Out of string space"},
        {53, "File not found"},       {57, "Device I/O error"}, {70, "Permission denied"},
        {71, "Disk not ready"},       {72, "Disk-media error"}, {75, "Path/File access error"},
        {76, "Path not found"},       {1, "Unprintable error"}, {54, "Unprintable error"},
        {255, "Unprintable error"},
    };
    for (const MessageCase& messageCase : cases) {
        EXPECT_EQ(errorMessage(messageCase.errorNumber), messageCase.message)
            << messageCase.errorNumber;
    }
}

// Calls fatalError with a chosen place and hands back the exception it throws, so the report can
// be checked against a file and line that do not move when this test is edited.
FatalErrorRaised raisedAt(int errorNumber, const char* file, unsigned line) {
    try {
        fatalError(ErrorNumber{errorNumber}, file, line);
    } catch (const FatalErrorRaised& error) {
        return error;
    }
    // Reached only if fatalError returns instead of throwing.
    return {};
}

TEST(FatalError, ReportNamesTheMessageModuleAndPlace) {
    const char* const file = "src/recipes/RecipeFile.cpp";
    const std::string report = fatalReportText(raisedAt(53, file, 0x1234));
    const std::regex form("\r\nFile not found in module ZARNOBEL at address [0-9A-F]{4}:1234\r\n");
    EXPECT_TRUE(std::regex_match(report, form)) << report;

    EXPECT_EQ(fatalReportText(raisedAt(53, file, 0x1234)), report) << "a place keeps its name";
    // The line is the same in both calls, so the difference has to come from the file's part of
    // the address.
    EXPECT_NE(fatalReportText(raisedAt(53, "src/console/TuneReader.cpp", 0x1234)), report)
        << "another file is another place";
}

struct FailureCase {
    const char* cause;
    int errnoValue;
    int onOpen;
    int onRead;
};

TEST(FileFailures, LinuxReasonsMapOntoTheErrorNumbers) {
    // The same errno can differ by operation: ENOMEM gives 7 on open but 57 on read. EROFS stands
    // for the fallback, 53 on open and 57 on read.
    const FailureCase cases[] = {
        {"no such file", ENOENT, 53, 57},
        {"a directory in the path is a file", ENOTDIR, 76, 57},
        {"access refused", EACCES, 75, 75},
        {"operation not permitted", EPERM, 75, 75},
        {"a directory", EISDIR, 75, 75},
        {"held by a lease or lock", EAGAIN, 70, 70},
        {"a lock conflict", EDEADLK, 70, 70},
        {"busy", EBUSY, 70, 70},
        {"a running program's text", ETXTBSY, 70, 70},
        {"no memory for the file", ENOMEM, 7, 57},
        {"too many open files", EMFILE, 7, 57},
        {"no device behind the name", ENXIO, 53, 71},
        {"no medium", ENOMEDIUM, 53, 71},
        {"an unknown medium", EMEDIUMTYPE, 53, 72},
        {"a device failure", EIO, 53, 57},
        {"anything else", EROFS, 53, 57},
    };
    for (const FailureCase& failure : cases) {
        EXPECT_EQ(errorNumberValue(openFailureNumber(failure.errnoValue)), failure.onOpen)
            << failure.cause;
        EXPECT_EQ(errorNumberValue(readFailureNumber(failure.errnoValue)), failure.onRead)
            << failure.cause;
    }
}

}  // namespace
}  // namespace zarnobel
