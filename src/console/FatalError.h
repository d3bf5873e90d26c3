// The one path by which a failing service ends the program: error numbers, their messages, and
// the report line that names the failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/ErrorNumber.h"

namespace zarnobel {

// Thrown by fatalError; main catches it, the session writes the report and waits for the key
// where a user sits at the display, and the program ends with the error number as status.
struct FatalErrorRaised {
    int errorNumber;
    std::uint16_t segment;  // identifies the source file of the failing call
    std::uint16_t offset;   // the line of the failing call
};

// The failing call's file and line name the place in the report.
[[noreturn]] void fatalError(ErrorNumber errorNumber, const char* file = __builtin_FILE(),
                             unsigned line = __builtin_LINE());

// "Illegal function call" for 5, "Unprintable error" for a number without a message.
std::string_view errorMessage(int errorNumber);

// The report as written: CR LF, message, " in module ZARNOBEL at address SSSS:OOOO", CR LF.
std::string fatalReportText(const FatalErrorRaised& error);

}  // namespace zarnobel
