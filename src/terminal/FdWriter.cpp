/*
 * Gathers output and writes it to the descriptor at 64 KiB, on flush or at destruction; a failed
 * write silences the writer.
 */
#include "terminal/FdWriter.h"

#include "console/OutputFailure.h"
#include "posix/WriteAll.h"

namespace zarnobel {

FdWriter::~FdWriter() {
    try {
        flush();
    } catch (const OutputFailure&) {  // too late to tell: the end is already under way
    }
}

void FdWriter::write(std::string_view bytes) {
    if (failed_) {
        return;
    }
    buffer_ += bytes;
    if (buffer_.size() >= flushThreshold) {
        flush();
    }
}

void FdWriter::flush() {
    if (failed_) {
        buffer_.clear();
        return;
    }
    const int error = writeAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    if (error != 0) {
        // Set before the throw, so that the destructor's flush returns early instead of writing
        // again.
        failed_ = true;
        throw OutputFailure(error);
    }
}

}  // namespace zarnobel
