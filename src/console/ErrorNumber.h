// The numbers that name the failures which end the program through fatalError; each has its
// message in the report.
#pragma once

namespace zarnobel {

// A number without a name here, such as ErrorNumber{54}, is reported as "Unprintable error".
enum class ErrorNumber : int {
    illegalFunctionCall = 5,
    outOfMemory = 7,
    outOfStringSpace = 14,
    fileNotFound = 53,
    deviceIoError = 57,
    permissionDenied = 70,
    diskNotReady = 71,
    diskMediaError = 72,
    pathFileAccessError = 75,
    pathNotFound = 76,
};

constexpr int errorNumberValue(ErrorNumber number) {
    return static_cast<int>(number);
}

}  // namespace zarnobel
