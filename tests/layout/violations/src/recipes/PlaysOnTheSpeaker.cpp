// A section that includes an edge, the speaker or the window: two violations. Sections are not
// core, so the POSIX header is allowed.
#include <unistd.h>

#include "audio/AlsaSpeaker.h"
#include "shell/Prompts.h"
#include "window/WindowDisplay.h"
