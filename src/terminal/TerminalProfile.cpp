/*
 * Gathers what is known of the terminal and boils it down to one profile for the presenter.
 * readTerminalEnvironment takes a snapshot of the variables, the output's line settings and the
 * locale; from then on profileOf decides from that snapshot and a terminfo entry alone. The
 * one-argument profileOf looks the entry up, passes it on and frees it at its end. An empty
 * localeCharacter means UTF-8 throughout.
 */
#include "terminal/TerminalProfile.h"

#include <langinfo.h>
#include <locale.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cwchar>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "terminal/TerminfoCapabilities.h"

// The library's header declares no C linkage of its own.
extern "C" {
#include <unibilium.h>
}

namespace zarnobel {
namespace {

// Lets a unique_ptr own the entry; it calls this only for an entry that is there.
struct EntryDeleter {
    void operator()(unibi_term* entry) const { unibi_destroy(entry); }
};

// An unset variable and one set to nothing both come back as an empty string, so callers need only
// test empty().
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool lineFeedKeepsColumn(int outputFd) {
    termios modes{};
    // Fails where the descriptor is no terminal; the answer is then the cautious one, that a line
    // feed may return to the first column.
    if (::tcgetattr(outputFd, &modes) != 0) {
        return false;
    }
    // ONLCR, which turns a line feed into carriage return and line feed, works only while OPOST is
    // on. So either flag being off leaves the column alone.
    return (modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0;
}

// RGB (ncurses' direct colour) or Tc (tmux's): the terminal takes 24-bit colours.
bool hasDirectColor(const unibi_term* entry) {
    // These two are extensions outside the standard capabilities, so the library has no constant
    // for them and they are looked up by name.
    for (std::size_t index = 0; index < unibi_count_ext_bool(entry); ++index) {
        const std::string_view name = unibi_get_ext_bool_name(entry, index);
        // The name alone is not enough: an entry can list the capability as false.
        if ((name == "RGB" || name == "Tc") && unibi_get_ext_bool(entry, index) > 0) {
            return true;
        }
    }
    return false;
}

// A shared pointer calls its deleter even where it holds none.
struct LocaleDeleter {
    void operator()(locale_t locale) const {
        if (locale != nullptr) {
            ::freelocale(locale);
        }
    }
};
using OwnedLocale = std::shared_ptr<std::remove_pointer_t<locale_t>>;

// Compares without case, hyphens and underscores: "UTF-8" and "utf8" both become "utf8", while
// "ISO-8859-1" becomes "iso88591" and fails.
bool namesUtf8(std::string_view codeset) {
    std::string lower;
    for (const char character : codeset) {
        if (character != '-' && character != '_') {
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
        }
    }
    return lower == "utf8";
}

// The locale's name as the C library chooses it: LC_ALL, else LC_CTYPE, else LANG.
std::string localeName() {
    // A variable set to nothing counts as unset and passes the choice to the next one.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        std::string value = variable(name);
        if (!value.empty()) {
            return value;
        }
    }
    return "";
}

// Stands in for a locale that cannot be loaded: U+0041 gives its own byte, U+2550 gives nothing.
std::optional<unsigned char> asciiOnly(char32_t character) {
    if (character < 0x80) {
        return static_cast<unsigned char>(character);
    }
    return std::nullopt;
}

// The one byte the locale writes a character as; nothing where it needs more or has none.
std::optional<unsigned char> byteInLocale(const OwnedLocale& locale, char32_t character) {
    // wcrtomb converts by the locale in force, so it is switched for this thread only and put back
    // before any return.
    const locale_t previous = ::uselocale(locale.get());
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    // A character without a form in the locale gives the largest size_t, so the one test for
    // length 1 turns away both failures and longer sequences.
    const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(character), &state);
    ::uselocale(previous);
    if (length != 1) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(bytes[0]);
}

// The entry's alternate character set, empty where it has none.
AlternateCharset alternateCharsetOf(const unibi_term* entry) {
    // A string the entry lacks is a null pointer, from which no std::string may be built.
    const auto text = [&](unibi_string name) {
        const char* value = unibi_get_str(entry, name);
        return std::string(value != nullptr ? value : "");
    };
    // The enabling string goes in front of the entering one, so it is sent with each entry into
    // the set; without an entering string it is dropped as well.
    const std::string enter = text(unibi_enter_alt_charset_mode);
    return {.pairs = text(unibi_acs_chars),
            .enter = enter.empty() ? "" : text(unibi_ena_acs) + enter,
            .exit = text(unibi_exit_alt_charset_mode)};
}

// A terminal's own variable, and the TERM prefixes of the types it sets itself. A terminal started
// from its shell (urxvt, tmux, screen) inherits the variable but sets a TERM of its own, so the
// variable counts only with a TERM of the family.
struct TerminalVersion {
    const char* variable;
    std::string_view ownFamily;  // beside xterm's, which each of them sets by default
};
constexpr std::array<TerminalVersion, 3> terminalsWith256Colors{{
    {"XTERM_VERSION", "xterm"},
    {"VTE_VERSION", "vte"},
    {"KONSOLE_VERSION", "konsole"},
}};

std::vector<std::string> terminalVersionsSet() {
    std::vector<std::string> names;
    for (const TerminalVersion& terminal : terminalsWith256Colors) {
        if (!variable(terminal.variable).empty()) {
            names.emplace_back(terminal.variable);
        }
    }
    return names;
}

bool terminalSays256Colors(const TerminalEnvironment& environment) {
    for (const TerminalVersion& terminal : terminalsWith256Colors) {
        // The set variable and the TERM family must belong to the same row: VTE_VERSION with TERM
        // "vte-256color" counts, with "screen" it does not, nor does TERM "konsole" without
        // KONSOLE_VERSION.
        const bool set =
            std::find(environment.terminalVersions.begin(), environment.terminalVersions.end(),
                      terminal.variable) != environment.terminalVersions.end();
        const std::string_view type = environment.terminalType;
        const bool ofFamily = type.starts_with("xterm") || type.starts_with(terminal.ownFamily);
        if (set && ofFamily) {
            return true;
        }
    }
    return false;
}

}  // namespace

LocaleCharacter localeCharacterOfEnvironment() {
    // The empty name makes newlocale read the environment; the program's global locale stays as it
    // is.
    const OwnedLocale locale(::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr)),
                             LocaleDeleter{});
    if (!locale) {
        const std::string name = localeName();
        const std::size_t dot = name.find('.');
        // Takes what stands between the dot and any modifier: in "de_DE.UTF-8@euro" the dot is at
        // 5 and the @ at 11, so 5 characters from 6 on, "UTF-8". Without an @ the length is huge
        // and substr stops at the end of the name.
        const std::string codeset =
            dot == std::string::npos ? "" : name.substr(dot + 1, name.find('@', dot) - dot - 1);
        return namesUtf8(codeset) ? LocaleCharacter{} : LocaleCharacter{asciiOnly};
    }
    if (namesUtf8(::nl_langinfo_l(CODESET, locale.get()))) {
        return {};
    }
    // The function holds a share in the locale, which is therefore freed only when its last copy
    // goes.
    return [locale](char32_t character) { return byteInLocale(locale, character); };
}

TerminalEnvironment readTerminalEnvironment(int outputFd) {
    // For the multiplexer the mere presence of TMUX or STY counts, even with an empty value.
    return {
        .terminalType = variable("TERM"),
        .colorTerm = variable("COLORTERM"),
        .terminalVersions = terminalVersionsSet(),
        .insideMultiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr,
        .lineFeedKeepsColumn = lineFeedKeepsColumn(outputFd),
        .localeCharacter = localeCharacterOfEnvironment(),
    };
}

ColorDepth colorDepthOf(const unibi_term* entry, const TerminalEnvironment& environment) {
    if (environment.colorTerm == "truecolor" || environment.colorTerm == "24bit" ||
        (entry != nullptr && hasDirectColor(entry))) {
        return ColorDepth::trueColor;
    }
    // An entry without a colour count gives a negative number, which ends at the sixteen colours
    // like the 0 for no entry, unless the terminal's own variable raises it to 256.
    const int colors = entry != nullptr ? unibi_get_num(entry, unibi_max_colors) : 0;
    if (colors >= 256 || terminalSays256Colors(environment)) {
        return ColorDepth::palette256;
    }
    return colors >= 88 ? ColorDepth::palette88 : ColorDepth::ansi16;
}

TerminalProfile profileOf(const TerminalEnvironment& environment, const unibi_term* entry) {
    TerminalProfile profile;
    profile.depth = colorDepthOf(entry, environment);
    if (entry != nullptr) {
        profile.capabilities = capabilitiesOfEntry(entry);
    }
    // Must follow the assignment from the entry, which replaces the whole struct and would wipe
    // these two fields.
    profile.capabilities.lineFeedKeepsColumn = environment.lineFeedKeepsColumn;
    profile.capabilities.repeatAnyGlyph =
        profile.capabilities.repeatCharacter && !environment.insideMultiplexer;
    if (environment.localeCharacter) {
        profile.glyphs =
            GlyphSet(environment.localeCharacter,
                     entry != nullptr ? alternateCharsetOf(entry) : AlternateCharset{});
    }
    return profile;
}

TerminalProfile profileOf(const TerminalEnvironment& environment) {
    // With no TERM nothing is looked up, and a null entry leaves the default capabilities in
    // place.
    const std::unique_ptr<unibi_term, EntryDeleter> entry(
        environment.terminalType.empty() ? nullptr
                                         : unibi_from_term(environment.terminalType.c_str()));
    return profileOf(environment, entry.get());
}

}  // namespace zarnobel
