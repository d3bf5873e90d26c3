// Starts the window program in place of this one: found beside the running program (a build
// tree) or in the program's own folder of the library executables (an install), never by a name
// from the environment.
#pragma once

namespace zarnobel {

// Replaces this program with the window program, given the same arguments; returns the exit
// status only where that cannot be done, after saying why.
int startWindowProgram(char** argv);

}  // namespace zarnobel
