// A core file that includes a sound device and an edge: two violations.
#include <alsa/asoundlib.h>

#include "sound/PlaysOnAlsa.h"
#include "terminal/Edge.h"
