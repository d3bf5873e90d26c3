// The prompt at a page break of the recipe listing: go on to the next page, or quit.
#pragma once

#include <string>

#include "shell/Console.h"

namespace zarnobel {

enum class PageBreakAnswer { continueListing, quit };

// "Q" or "q": the key that leaves the listing.
bool isQuitKey(const std::string& keyText);

// Shows the prompt on row 23 until a key is read. "Q" or "q" quits; any other key clears the
// screen to 7 on 0 for the next page.
PageBreakAnswer pageBreakPrompt(Console& console);

}  // namespace zarnobel
