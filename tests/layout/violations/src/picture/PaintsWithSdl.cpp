// The picture reaching for a device and past the console core: SDL, a thread, the sound core and
// the window are four violations; the console core and its own folder are allowed.
#include <SDL.h>

#include <thread>

#include "console/TextScreen.h"
#include "picture/VgaFont.h"
#include "sound/TickGrid.h"
#include "window/SdlWindow.h"
