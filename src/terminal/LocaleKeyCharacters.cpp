/*
 * Asks the environment's locale to convert each byte from 0x80 to 0xFF by itself and gathers the
 * results in a table. The locale is loaded for character types alone and freed once the table is
 * filled, so the program's global locale never changes. A locale that fails to load gives no
 * table.
 */
#include "terminal/LocaleKeyCharacters.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace zarnobel {
namespace {

constexpr char32_t firstC1 = 0x80;
constexpr char32_t afterC1 = 0xA0;

bool namesUtf8(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8";
}

// The one character that the byte stands for alone in the locale; 0 where it stands for none.
char32_t characterOf(unsigned char byte, locale_t locale) {
    // mbrtowc reads the calling thread's locale, so that is switched for the one conversion and
    // then put back.
    const locale_t previous = ::uselocale(locale);
    wchar_t character = 0;
    std::mbstate_t state{};
    const char bytes[] = {static_cast<char>(byte)};
    const std::size_t length = std::mbrtowc(&character, bytes, 1, &state);
    ::uselocale(previous);
    const auto value = static_cast<char32_t>(character);
    const bool control = value >= firstC1 && value < afterC1;
    // An invalid or incomplete byte makes mbrtowc return a huge size_t value, not 1, and so counts
    // as none.
    return length == 1 && !control ? value : 0;
}

}  // namespace

std::optional<EightBitCharacters> eightBitCharactersOfEnvironment() {
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == nullptr) {
        return std::nullopt;
    }
    EightBitCharacters characters{};
    const bool utf8 = namesUtf8(::nl_langinfo_l(CODESET, locale));
    if (!utf8) {
        for (std::size_t index = 0; index < characters.size(); ++index) {
            characters[index] = characterOf(static_cast<unsigned char>(0x80 + index), locale);
        }
    }
    ::freelocale(locale);
    const bool anyCharacter = std::any_of(characters.begin(), characters.end(),
                                          [](char32_t character) { return character != 0; });
    if (utf8 || !anyCharacter) {
        return std::nullopt;
    }
    return characters;
}

}  // namespace zarnobel
