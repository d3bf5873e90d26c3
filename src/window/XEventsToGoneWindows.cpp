/*
 * Installs an Xlib error handler that drops BadWindow errors of SendEvent requests and passes
 * others on.
 */
#include "window/XEventsToGoneWindows.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace zarnobel {
namespace {

XErrorHandler handlerBefore = nullptr;

int forgiveSendsToGoneWindows(::Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return handlerBefore != nullptr ? handlerBefore(display, error) : 0;
}

}  // namespace

void forgiveEventsSentToGoneWindows() {
    const XErrorHandler before = XSetErrorHandler(&forgiveSendsToGoneWindows);
    // On a second call the handler before is this one; storing it would make it call itself
    // endlessly.
    if (before != &forgiveSendsToGoneWindows) {
        handlerBefore = before;
    }
}

}  // namespace zarnobel
