// Events SDL sends to a window that is gone by the time the X server reads them. SDL wakes its
// own event wait by sending the window an event on a second connection; at the program's end the
// server may destroy the window first, and Xlib's own handler would end the program with status 1
// for that BadWindow.
#pragma once

namespace zarnobel {

// From now on an event sent to a window that no longer exists is no error; every other X error goes
// to the handler that stood before.
void forgiveEventsSentToGoneWindows();

}  // namespace zarnobel
