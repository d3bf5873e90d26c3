/*
 * Turns each glyph into the bytes that go out to the terminal, either computed as UTF-8 on the
 * spot or looked up in a table built once. The constructor for other locales and narrowUtf8 fill
 * that table from the 256 code page 437 codes and asciiOfOthers, then sort it, since encode finds
 * entries by binary search. Nothing here remembers the terminal's state: the caller keeps
 * inAlternate, hands the same variable to append from glyph to glyph, and ends with
 * leaveAlternate.
 */
#include "terminal/GlyphSet.h"

#include <algorithm>
#include <string_view>

#include "console/Cp437.h"
#include "console/Utf8.h"

namespace zarnobel {
namespace {

// The nearest ASCII character of each code page 437 glyph, by code.
constexpr std::string_view asciiOfCode =
    " oov****#o#mfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>:%#|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";
// Both table builders index this string with codes 0 to 255 and no bounds check, so its length
// must be exact. Each row holds 32 codes: 0xC4 is place 4 of the seventh row, '-', and 0xCD is
// place 13, '='.
static_assert(asciiOfCode.size() == 256);

// Glyphs that no code page 437 code shows but the presenter writes (the small-window notice).
constexpr std::pair<char32_t, char> asciiOfOthers[] = {{U'\u00D7', 'x'}};

// The VT100 line-drawing character that draws each frame, line and shade glyph: double and
// mixed lines as the single line of the same shape.
constexpr std::pair<char32_t, char> lineDrawing[] = {
    {U'\u2500', 'q'}, {U'\u2502', 'x'}, {U'\u250C', 'l'}, {U'\u2510', 'k'}, {U'\u2514', 'm'},
    {U'\u2518', 'j'}, {U'\u251C', 't'}, {U'\u2524', 'u'}, {U'\u252C', 'w'}, {U'\u2534', 'v'},
    {U'\u253C', 'n'}, {U'\u2550', 'q'}, {U'\u2551', 'x'}, {U'\u2552', 'l'}, {U'\u2553', 'l'},
    {U'\u2554', 'l'}, {U'\u2555', 'k'}, {U'\u2556', 'k'}, {U'\u2557', 'k'}, {U'\u2558', 'm'},
    {U'\u2559', 'm'}, {U'\u255A', 'm'}, {U'\u255B', 'j'}, {U'\u255C', 'j'}, {U'\u255D', 'j'},
    {U'\u255E', 't'}, {U'\u255F', 't'}, {U'\u2560', 't'}, {U'\u2561', 'u'}, {U'\u2562', 'u'},
    {U'\u2563', 'u'}, {U'\u2564', 'w'}, {U'\u2565', 'w'}, {U'\u2566', 'w'}, {U'\u2567', 'v'},
    {U'\u2568', 'v'}, {U'\u2569', 'v'}, {U'\u256A', 'n'}, {U'\u256B', 'n'}, {U'\u256C', 'n'},
    {U'\u2591', 'a'}, {U'\u2592', 'a'}, {U'\u2593', 'a'}, {U'\u2588', '0'},
};

// The glyphs of code page 437 and of asciiOfOthers that a terminal may draw one or two columns
// wide, as Unicode's East Asian Width property has them (ambiguous).
constexpr char32_t ambiguousWidth[] = {
    U'\u00A1', U'\u00A7', U'\u00AA', U'\u00B0', U'\u00B1', U'\u00B2', U'\u00B6', U'\u00B7',
    U'\u00BA', U'\u00BC', U'\u00BD', U'\u00BF', U'\u00C6', U'\u00D7', U'\u00DF', U'\u00E0',
    U'\u00E1', U'\u00E6', U'\u00E8', U'\u00E9', U'\u00EA', U'\u00EC', U'\u00ED', U'\u00F2',
    U'\u00F3', U'\u00F7', U'\u00F9', U'\u00FA', U'\u00FC', U'\u0393', U'\u0398', U'\u03A3',
    U'\u03A6', U'\u03A9', U'\u03B1', U'\u03B4', U'\u03B5', U'\u03C0', U'\u03C3', U'\u03C4',
    U'\u03C6', U'\u2022', U'\u207F', U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u2194',
    U'\u2195', U'\u221A', U'\u221E', U'\u221F', U'\u2229', U'\u2248', U'\u2261', U'\u2264',
    U'\u2265', U'\u2500', U'\u2502', U'\u250C', U'\u2510', U'\u2514', U'\u2518', U'\u251C',
    U'\u2524', U'\u252C', U'\u2534', U'\u253C', U'\u2550', U'\u2551', U'\u2552', U'\u2553',
    U'\u2554', U'\u2555', U'\u2556', U'\u2557', U'\u2558', U'\u2559', U'\u255A', U'\u255B',
    U'\u255C', U'\u255D', U'\u255E', U'\u255F', U'\u2560', U'\u2561', U'\u2562', U'\u2563',
    U'\u2564', U'\u2565', U'\u2566', U'\u2567', U'\u2568', U'\u2569', U'\u256A', U'\u256B',
    U'\u256C', U'\u2580', U'\u2584', U'\u2588', U'\u258C', U'\u2592', U'\u2593', U'\u25A0',
    U'\u25B2', U'\u25BC', U'\u25CB', U'\u2640', U'\u2642', U'\u2660', U'\u2663', U'\u2665',
    U'\u266A',
};

constexpr char unknownCharacter = '?';

// The binary search needs ambiguousWidth in ascending order; a glyph inserted out of place can be
// missed, or hide others.
bool drawnEitherWidth(char32_t glyph) {
    return std::binary_search(std::begin(ambiguousWidth), std::end(ambiguousWidth), glyph);
}

bool printableAscii(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F;
}

// A byte the terminal shows as a character: no C0 or C1 control, no DEL.
bool printable(unsigned char byte) {
    return printableAscii(byte) || byte >= 0xA0;
}

// Bytes a terminal would take as anything but the sequence they are: padding, or bytes beyond
// ASCII.
bool plainSequence(std::string_view bytes) {
    // The sequences are later written exactly as they stand, with nothing to interpret terminfo's
    // "$<" padding marks, so one that holds them is refused. An empty one is refused too, as it
    // could not switch the set.
    return !bytes.empty() && bytes.find("$<") == std::string_view::npos &&
           std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

GlyphSet::Encoded singleByte(unsigned char byte, bool alternate) {
    GlyphSet::Encoded encoded;
    encoded.bytes[0] = static_cast<char>(byte);
    encoded.length = 1;
    encoded.alternate = alternate;
    return encoded;
}

// The character the alternate set shows a glyph's line-drawing character with; nothing where
// the glyph has none or the terminal does not draw it.
std::optional<unsigned char> alternateCharacter(char32_t glyph, std::string_view pairs) {
    const auto* found = std::find_if(std::begin(lineDrawing), std::end(lineDrawing),
                                     [&](const auto& entry) { return entry.first == glyph; });
    if (found == std::end(lineDrawing)) {
        return std::nullopt;
    }
    // acsc is read two bytes at a time, and an odd last byte is ignored. With "qqxx", U+2551 has
    // the line-drawing character 'x', which matches the second pair and gives 'x'. A pair whose
    // second byte is not printable ASCII is passed over and the search goes on.
    for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
        const auto shown = static_cast<unsigned char>(pairs[at + 1]);
        if (pairs[at] == found->second && printableAscii(shown)) {
            return shown;
        }
    }
    return std::nullopt;
}

}  // namespace

GlyphSet::GlyphSet(const LocaleCharacter& localeCharacter, const AlternateCharset& alternate)
    : utf8_(false) {
    // Both sequences must be usable, as a set entered has to be left again. Otherwise enter_ and
    // exit_ stay empty and no table entry is marked alternate, so append never switches.
    const bool hasAlternate = plainSequence(alternate.enter) && plainSequence(alternate.exit);
    if (hasAlternate) {
        enter_ = alternate.enter;
        exit_ = alternate.exit;
    }
    const auto add = [&](char32_t glyph, char ascii) {
        if (const auto shown =
                hasAlternate ? alternateCharacter(glyph, alternate.pairs) : std::nullopt) {
            table_.emplace_back(glyph, singleByte(*shown, true));
            return;
        }
        const std::optional<unsigned char> own = localeCharacter(glyph);
        table_.emplace_back(
            glyph,
            singleByte(own && printable(*own) ? *own : static_cast<unsigned char>(ascii), false));
    };
    for (int code = 0; code < 256; ++code) {
        add(cp437ToUnicode(static_cast<std::uint8_t>(code)),
            asciiOfCode[static_cast<std::size_t>(code)]);
    }
    for (const auto& [glyph, ascii] : asciiOfOthers) {
        add(glyph, ascii);
    }
    // Holds because singleByte makes every table entry here as well as encode's fallback; length
    // relies on it to skip the lookup.
    singleBytes_ = true;
    sortTable();
}

void GlyphSet::sortTable() {
    std::sort(table_.begin(), table_.end(),
              [](const auto& first, const auto& second) { return first.first < second.first; });
    // unique drops only neighbours, so the sort must come first. One entry stays for each glyph;
    // std::sort keeps no order among equal ones, so do not count on which.
    table_.erase(std::unique(table_.begin(), table_.end(),
                             [](const auto& first, const auto& second) {
                                 return first.first == second.first;
                             }),
                 table_.end());
}

GlyphSet GlyphSet::narrowUtf8() {
    GlyphSet glyphs;
    // A default GlyphSet has utf8_ set, which would make encode bypass the table. singleBytes_
    // stays false, since the entries here differ in length.
    glyphs.utf8_ = false;
    const auto add = [&](char32_t glyph, char ascii) {
        // U+2500 is in the list and becomes '-', while U+2591 is not and keeps its three UTF-8
        // bytes.
        if (drawnEitherWidth(glyph)) {
            glyphs.table_.emplace_back(glyph, singleByte(static_cast<unsigned char>(ascii), false));
            return;
        }
        std::string bytes;
        appendUtf8(bytes, glyph);
        Encoded encoded;
        std::copy(bytes.begin(), bytes.end(), encoded.bytes.begin());
        encoded.length = static_cast<std::uint8_t>(bytes.size());
        glyphs.table_.emplace_back(glyph, encoded);
    };
    for (int code = 0; code < 256; ++code) {
        add(cp437ToUnicode(static_cast<std::uint8_t>(code)),
            asciiOfCode[static_cast<std::size_t>(code)]);
    }
    for (const auto& [glyph, ascii] : asciiOfOthers) {
        add(glyph, ascii);
    }
    glyphs.sortTable();
    return glyphs;
}

GlyphSet::Encoded GlyphSet::encode(char32_t glyph) const {
    if (utf8_) {
        std::string bytes;
        appendUtf8(bytes, glyph);
        Encoded encoded;
        std::copy(bytes.begin(), bytes.end(), encoded.bytes.begin());
        encoded.length = static_cast<std::uint8_t>(bytes.size());
        return encoded;
    }
    const auto found =
        std::lower_bound(table_.begin(), table_.end(), glyph,
                         [](const auto& entry, char32_t wanted) { return entry.first < wanted; });
    if (found != table_.end() && found->first == glyph) {
        return found->second;
    }
    // Reached by glyphs outside the table, in narrowUtf8's set too. The test against 0x80 must
    // come before the cast to a byte: U+0141 would otherwise be cut to 0x41 and come out as 'A'
    // rather than '?'.
    const auto ascii = static_cast<std::uint32_t>(glyph);
    return singleByte(ascii < 0x80 && printableAscii(static_cast<unsigned char>(ascii))
                          ? static_cast<unsigned char>(ascii)
                          : static_cast<unsigned char>(unknownCharacter),
                      false);
}

// Counts the glyph's own bytes only; the switching sequences that append may put before it are not
// included.
int GlyphSet::length(char32_t glyph) const {
    if (utf8_) {
        return utf8Length(glyph);
    }
    return singleBytes_ ? 1 : encode(glyph).length;
}

bool GlyphSet::singleAsciiByte(char32_t glyph) const {
    if (utf8_) {
        return glyph < 0x80;
    }
    // The first byte decides, because a UTF-8 character of several bytes never begins with one
    // below 0x80. A line glyph sent as 'q' in the alternate set counts as well, so the answer does
    // not tell which set the byte belongs to.
    return static_cast<unsigned char>(encode(glyph).bytes[0]) < 0x80;
}

void GlyphSet::append(std::string& out, char32_t glyph, bool& inAlternate) const {
    if (utf8_) {
        appendUtf8(out, glyph);
        return;
    }
    // A space is a space in either set.
    if (glyph == U' ') {
        // Written without touching inAlternate, so blanks between line pieces cost no switch out
        // and back.
        out += ' ';
        return;
    }
    const Encoded encoded = encode(glyph);
    // Switches only on a change. Starting in the normal set, two U+2500 drawn as 'q' and then an
    // 'A' give enter_, "qq", exit_, "A".
    if (encoded.alternate != inAlternate) {
        out += encoded.alternate ? enter_ : exit_;
        inAlternate = encoded.alternate;
    }
    out.append(encoded.bytes.data(), encoded.length);
}

// append leaves the alternate set only when a later glyph other than a space needs the normal one,
// so a run may end still inside it. Calling this again is harmless: once inAlternate is false it
// writes nothing.
void GlyphSet::leaveAlternate(std::string& out, bool& inAlternate) const {
    if (inAlternate) {
        out += exit_;
        inAlternate = false;
    }
}

}  // namespace zarnobel
