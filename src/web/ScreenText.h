// The text screen as text, for those who read the page with a screen reader: each row's glyphs as
// Unicode, what cannot be seen (a blank glyph, a glyph in its own background colour) as a space,
// the blanks at the end of each row left out.
#pragma once

#include <string>

#include "console/TextScreen.h"

namespace zarnobel {

// The 25 rows in UTF-8, one line each, the last with no line end after it.
std::string screenText(const TextScreen::Grid& grid);

}  // namespace zarnobel
