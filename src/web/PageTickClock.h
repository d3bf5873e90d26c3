// Time on a page, which has no thread: the tick clock, tick 0 at a time of the page's clock, every
// tick step run in the program's own flow and the page asleep until the next tick where none is
// due; and a pause that gives the page control until it is over.
#pragma once

#include <functional>

#include "console/DisplayEvents.h"
#include "web/Page.h"
#include "web/SteppedTickClock.h"

namespace zarnobel {

SteppedTickClock pageTickClock(Page& page, DisplayClock::time_point tickZero);

// Key events that come during the pause wait in the page.
std::function<void(DisplayClock::duration)> pagePause(Page& page);

}  // namespace zarnobel
