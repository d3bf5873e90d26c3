// Standard input, output and error must be open before the program opens anything of its own:
// a descriptor it opened would otherwise take a closed one's number and be read or written as
// that stream.
#pragma once

#include <string_view>

namespace zarnobel {

// The name of the first of standard input and standard output that is closed, or an empty
// name when both are open.
std::string_view closedStandardStream();

bool standardErrorIsOpen();

}  // namespace zarnobel
