// A text from outside (an argument, an environment variable, a library's message) as it may be
// shown on a terminal: no byte of it can reach the terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

namespace zarnobel {

// Bytes outside printable ASCII, and the backslash, as \xHH.
std::string printableText(std::string_view text);

}  // namespace zarnobel
