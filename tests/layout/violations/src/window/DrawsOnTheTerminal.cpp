// An edge that includes the other edges and the session above it: three violations; SDL, the
// core, the picture and its own folder are allowed.
#include <SDL.h>

#include "audio/AlsaSpeaker.h"
#include "console/TextScreen.h"
#include "picture/ScreenPicture.h"
#include "session/Session.h"
#include "sound/TickGrid.h"
#include "terminal/TerminalPresenter.h"
#include "window/SdlWindow.h"
