// The end of the program, thrown up to main so that every owner closes what it holds on the way.
#pragma once

namespace zarnobel {

struct ProgramEnd {
    int exitStatus = 0;
};

}  // namespace zarnobel
