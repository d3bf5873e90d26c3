// Whether an X display answers a connection within a time limit. Xlib itself waits without limit
// for a server that accepts a connection and then never answers, or answers only in part.
#pragma once

#include <chrono>
#include <string>

namespace zarnobel {

// Connects to the X display `name` and closes the connection again; false where no connection
// can be had, or none within `limit`. A connection still waiting at the limit is left to its
// thread, which the end of the program ends.
bool xDisplayAnswers(const std::string& name, std::chrono::milliseconds limit);

}  // namespace zarnobel
