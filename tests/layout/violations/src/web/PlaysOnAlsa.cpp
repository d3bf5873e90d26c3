// The page's speaker may not reach for the native sound device, nor the page glue for the
// terminal.
#include "audio/AlsaSpeaker.h"
#include "picture/ScreenPicture.h"
#include "terminal/TerminalDisplay.h"
