// The session that picks its display and names the programs' run: two violations; the sections,
// the core and its own folder are allowed.
#include "app/ProgramRun.h"
#include "console/Display.h"
#include "library/PageRenderer.h"
#include "recipes/RecipeViewer.h"
#include "session/Session.h"
#include "shell/Prompts.h"
#include "sound/TunePlayer.h"
#include "terminal/TerminalDisplay.h"
