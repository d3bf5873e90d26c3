// Whether a desktop display answers a connection within a time limit. Xlib itself waits without
// limit for a server that accepts a connection and then never answers, or answers only in part,
// and SDL's Wayland driver for a compositor that never answers.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace zarnobel {

// Connects to the X display `name` and closes the connection again: the display's resources
// (the resource manager's string, empty where it has none), or nothing where no connection can
// be had, or none within `limit`. A connection still waiting at the limit is left to its
// thread, which the end of the program ends.
std::optional<std::string> xDisplayResources(const std::string& name,
                                             std::chrono::milliseconds limit);

// The socket of the Wayland display `name`: the name itself where it is a path, else the name
// in `runtimeFolder` (XDG_RUNTIME_DIR); empty where there is neither.
std::string waylandSocketPath(const std::string& name, const std::string& runtimeFolder);

// Connects to the Wayland socket, asks the display for a round trip (wl_display.sync) and waits
// for its first answer: false where it cannot connect or nothing comes within `limit`.
bool waylandDisplayAnswers(const std::string& socketPath, std::chrono::milliseconds limit);

}  // namespace zarnobel
