// Draws the reference library: a page from its table, a topic page by page, and a sub-menu
// that leads to one of its topics.
#pragma once

#include "console/TextScreen.h"
#include "library/PageModel.h"
#include "shell/Console.h"

namespace zarnobel::library {

// The page's screen: colours and clear, heading block or banner, lines, address blocks.
void drawPage(TextScreen& screen, const Page& page);

// Each page in order, each closed by waitAnyKey.
void showTopic(Console& console, const Topic& topic);

// The sub-menu's screen: banner and numbered items.
void drawSubMenu(TextScreen& screen, const SubMenu& menu);

// The sub-menu's screen and choice prompt, then the chosen topic.
void showSubMenu(Console& console, const SubMenu& menu);

}  // namespace zarnobel::library
