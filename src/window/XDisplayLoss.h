// The end of the program when its X display goes away: one line in the program's own words on
// standard error instead of Xlib's, and status 1.
#pragma once

namespace zarnobel {

// From now on a lost connection to any X display ends the program so.
void endQuietlyWhenTheXDisplayGoes();

}  // namespace zarnobel
