// An edge that includes another edge: one violation.
#include <termios.h>

#include "audio/Speaker.h"
#include "console/TextScreen.h"
