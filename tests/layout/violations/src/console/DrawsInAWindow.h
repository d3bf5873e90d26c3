// A core header that reaches for a window: SDL, a device header written in quotes, and the
// window's folder are three violations.
#pragma once

#include <SDL.h>

#include "alsa/asoundlib.h"
#include "window/SdlWindow.h"
