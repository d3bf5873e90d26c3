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

// The terminal's run writes nothing of its own to standard error, but a library's message may:
// a closed standard error is opened on /dev/null, so that a file the program opens never takes
// its number. False when it is closed and could not be opened so.
bool fillClosedStandardError();

// For a run that neither reads nor writes the standard streams (the window, which a desktop
// may start with any of them closed): each closed one is opened on /dev/null, so that it keeps
// its number and a library's message to standard error goes nowhere. Returns the name of a
// stream that could not be opened so, or an empty name.
std::string_view fillClosedStandardStreams();

}  // namespace zarnobel
