/*
 * Works byte by byte, so one UTF-8 character beyond ASCII becomes several escapes.
 */
#include "console/PrintableText.h"

#include <array>
#include <cstdio>

namespace zarnobel {

std::string printableText(std::string_view text) {
    std::string shown;
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F && code != '\\') {
            shown += byte;
        } else {
            // Room for four characters and the closing NUL: byte 27 gives \x1b.
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", code);
            shown += escaped.data();
        }
    }
    return shown;
}

}  // namespace zarnobel
