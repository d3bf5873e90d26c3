#include "window/XDisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>

namespace zarnobel {
namespace {

// Xlib's connection is gone and cannot be used again; Xlib would end the program after this in
// any case. Only what is safe here: one write and the end.
int displayGone(::Display* /*display*/) {
    constexpr char line[] = "zarnobel: the display has gone away\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

void endQuietlyWhenTheXDisplayGoes() {
    XSetIOErrorHandler(&displayGone);
}

}  // namespace zarnobel
