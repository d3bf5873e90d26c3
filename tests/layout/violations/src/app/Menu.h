// The menu may include every folder below it.
#pragma once

#include "shell/Prompts.h"
#include "terminal/TerminalDisplay.h"
