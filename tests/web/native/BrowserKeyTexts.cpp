// The key texts the program makes of browser key events, for the browser tests: each line of
// standard input is one keydown as the page saw it, "code<TAB>key<TAB>modifiers" with the
// modifiers as letters (s shift, c ctrl, a alt, m meta, g AltGr, r repeat); each line of output
// is the key text it gives, its bytes in hex (empty for none), and whether it counts as a press.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "console/KeyText.h"
#include "web/BrowserKeyTranslator.h"

namespace {

using zarnobel::BrowserKey;

BrowserKey keyFrom(std::string_view code, std::string_view key, std::string_view modifiers) {
    const auto has = [modifiers](char letter) {
        return modifiers.find(letter) != std::string_view::npos;
    };
    return {.code = code,
            .key = key,
            .shift = has('s'),
            .ctrl = has('c'),
            .alt = has('a'),
            .meta = has('m'),
            .altGraph = has('g'),
            .repeat = has('r')};
}

std::string hexOf(const std::string& bytes) {
    std::string hex;
    for (const char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
        hex += digits;
    }
    return hex;
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) {
            std::cerr << "not code<TAB>key<TAB>modifiers: " << line << '\n';
            return 2;
        }
        const std::string_view text(line);
        const BrowserKey key =
            keyFrom(text.substr(0, first), text.substr(first + 1, second - first - 1),
                    text.substr(second + 1));
        const auto press = zarnobel::browserKeyPress(key);
        std::cout << hexOf(press ? zarnobel::keyTextFor(*press) : std::string()) << '\t'
                  << (zarnobel::isBrowserKeyPress(key) ? "press" : "none") << '\n';
    }
    return 0;
}
