#include "terminal/StreamEncodingOfLocale.h"

#include <string>

namespace zarnobel {

// A stream is read as text (a file, a pipe into another program), so the glyphs go out as the
// locale's characters alone: the alternate character set is the terminal's, not the locale's.
StreamEncoding streamEncodingOf(const LocaleCharacter& localeCharacter) {
    if (!localeCharacter) {
        return {};
    }
    const GlyphSet glyphs(localeCharacter, AlternateCharset{});
    return StreamEncoding([&glyphs](char32_t glyph) {
        const GlyphSet::Encoded encoded = glyphs.encode(glyph);
        return std::string(encoded.bytes.data(), encoded.length);
    });
}

}  // namespace zarnobel
