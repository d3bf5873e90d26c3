// A write to standard output (the terminal or the stream of texts) that failed. It ends the
// program with status 1: the terminal is given back first, and the cause is named on standard
// error unless the reader has gone away (EPIPE), which ends it quietly.
#pragma once

#include <system_error>

namespace zarnobel {

struct OutputFailure : std::system_error {
    explicit OutputFailure(int error)
        : std::system_error(error, std::generic_category(), "cannot write to standard output") {}

    [[nodiscard]] bool readerGone() const { return code().value() == EPIPE; }
};

}  // namespace zarnobel
