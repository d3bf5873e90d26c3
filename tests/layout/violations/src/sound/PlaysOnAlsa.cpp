// A core file that includes a sound device, the browser's glue and an edge: three violations.
#include <alsa/asoundlib.h>
#include <emscripten.h>

#include "sound/PlaysOnAlsa.h"
#include "terminal/Edge.h"
