// The program may include every folder, but names the folder: one violation.
#include "Menu.h"
#include "window/WindowDisplay.h"
