// The encoding of the texts that go to a stream, from the locale: UTF-8 where it is UTF-8, else
// each glyph as the locale's own character for it or the nearest ASCII one, never a C1 control.
#pragma once

#include "console/StreamEncoding.h"
#include "terminal/GlyphSet.h"

namespace zarnobel {

// Of a locale's character set; none stands for UTF-8.
StreamEncoding streamEncodingOf(const LocaleCharacter& localeCharacter);

}  // namespace zarnobel
