// A project header in angle brackets is still a project header: one violation. The system's
// <sound/asound.h> is not the sound folder's, so it is allowed.
#include <app/Menu.h>
#include <sound/asound.h>
