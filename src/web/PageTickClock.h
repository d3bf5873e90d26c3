// The tick clock on a page: tick 0 at a time of the page's clock, every tick step run in the
// program's own flow, and the page asleep until the next tick where none is due.
#pragma once

#include "console/DisplayEvents.h"
#include "web/Page.h"
#include "web/SteppedTickClock.h"

namespace zarnobel {

SteppedTickClock pageTickClock(Page& page, DisplayClock::time_point tickZero);

}  // namespace zarnobel
