/*
 * Raises a failure as an exception that carries its number and a compact place, and turns that
 * exception into the report text. fatalError packs the caller's file and line into two 16-bit
 * values, which fatalReportText prints as a hexadecimal address after the message looked up by
 * number.
 */
#include "console/FatalError.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace zarnobel {
namespace {

constexpr std::string_view moduleName = "ZARNOBEL";

constexpr std::array<std::pair<ErrorNumber, std::string_view>, 10> messages{{
    {ErrorNumber::illegalFunctionCall, "Illegal function call"},
    {ErrorNumber::outOfMemory, "Out of memory"},
    {ErrorNumber::outOfStringSpace, "Out of string space"},
    {ErrorNumber::fileNotFound, "File not found"},
    {ErrorNumber::deviceIoError, "Device I/O error"},
    {ErrorNumber::permissionDenied, "Permission denied"},
    {ErrorNumber::diskNotReady, "Disk not ready"},
    {ErrorNumber::diskMediaError, "Disk-media error"},
    {ErrorNumber::pathFileAccessError, "Path/File access error"},
    {ErrorNumber::pathNotFound, "Path not found"},
}};

// A fixed 16-bit name for a source file: FNV-1a of its base name, folded.
std::uint16_t sourceFileNumber(std::string_view path) {
    // The directory is left out, so a file keeps its number wherever the sources are built.
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::uint32_t hash = 2166136261u;
    for (const char character : name) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 16777619u;
    }
    // Folds the high half into the low: an empty name leaves 0x811C9DC5, so 0x9DC5 ^ 0x811C gives
    // 0x1CD9.
    return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

void fatalError(ErrorNumber errorNumber, const char* file, unsigned line) {
    throw FatalErrorRaised{errorNumberValue(errorNumber), sourceFileNumber(file),
                           static_cast<std::uint16_t>(line)};
}

std::string_view errorMessage(int errorNumber) {
    for (const auto& [number, message] : messages) {
        if (errorNumberValue(number) == errorNumber) {
            return message;
        }
    }
    return "Unprintable error";
}

std::string fatalReportText(const FatalErrorRaised& error) {
    // Exactly four digits, a colon, four digits and the closing null; wider fields would be cut
    // short.
    char address[10];
    std::snprintf(address, sizeof address, "%04X:%04X", error.segment, error.offset);
    std::string text = "\r\n";
    text += errorMessage(error.errorNumber);
    text += " in module ";
    text += moduleName;
    text += " at address ";
    text += address;
    text += "\r\n";
    return text;
}

}  // namespace zarnobel
