// The screens from the title to the end, run in a session, with every way they can end turned
// into an exit status: what every program's entry shares once its devices are made.
#pragma once

#include <string_view>

#include "session/ProgramOptions.h"
#include "session/Session.h"

namespace zarnobel {

// Shows the title and the main menu until the program ends; the exit status. The session is
// finished where nothing else can show the end (a failure outside the program's own errors is
// told after it).
int runScreens(Session& session, const ProgramRequest& request);

// One line on standard error, after the program's name.
void tell(std::string_view text);

}  // namespace zarnobel
