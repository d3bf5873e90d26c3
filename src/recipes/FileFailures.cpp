#include "recipes/FileFailures.h"

#include <array>
#include <cerrno>

namespace zarnobel {
namespace {

using enum ErrorNumber;
// permissionDenied: the file is held by another program, a lock or sharing conflict.
constexpr ErrorNumber accessError = pathFileAccessError;

struct FailureRow {
    int errnoValue;
    ErrorNumber onOpen;
    ErrorNumber onRead;
};

// Every reason not listed is 53 on open and 57 on read. EAGAIN is also EWOULDBLOCK, and EDEADLK
// also EDEADLOCK, on Linux.
constexpr std::array failureTable{
    FailureRow{ENOENT, fileNotFound, deviceIoError},
    FailureRow{ENOTDIR, pathNotFound, deviceIoError},
    FailureRow{EACCES, accessError, accessError},
    FailureRow{EPERM, accessError, accessError},
    FailureRow{EISDIR, accessError, accessError},
    FailureRow{EAGAIN, permissionDenied, permissionDenied},
    FailureRow{EDEADLK, permissionDenied, permissionDenied},
    FailureRow{EBUSY, permissionDenied, permissionDenied},
    FailureRow{ETXTBSY, permissionDenied, permissionDenied},
    FailureRow{ENOMEM, outOfMemory, deviceIoError},
    FailureRow{EMFILE, outOfMemory, deviceIoError},
    FailureRow{ENFILE, outOfMemory, deviceIoError},
    FailureRow{ENXIO, fileNotFound, diskNotReady},
    FailureRow{ENODEV, fileNotFound, diskNotReady},
    FailureRow{ENOMEDIUM, fileNotFound, diskNotReady},
    FailureRow{EMEDIUMTYPE, fileNotFound, diskMediaError},
    FailureRow{EIO, fileNotFound, deviceIoError},
};

const FailureRow* findRow(int errnoValue) {
    for (const FailureRow& row : failureTable) {
        if (row.errnoValue == errnoValue) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

ErrorNumber openFailureNumber(int errnoValue) {
    const FailureRow* row = findRow(errnoValue);
    return row != nullptr ? row->onOpen : fileNotFound;
}

ErrorNumber readFailureNumber(int errnoValue) {
    const FailureRow* row = findRow(errnoValue);
    return row != nullptr ? row->onRead : deviceIoError;
}

}  // namespace zarnobel
