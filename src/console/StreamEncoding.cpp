/*
 * Builds the byte table once, at construction: each code from 0 to 255 becomes its Unicode
 * character and then the encoder's bytes, so later lookups convert nothing.
 */
#include "console/StreamEncoding.h"

#include "console/Cp437.h"
#include "console/Utf8.h"

namespace zarnobel {

StreamEncoding::StreamEncoding()
    : StreamEncoding([](char32_t glyph) {
          std::string bytes;
          appendUtf8(bytes, glyph);
          return bytes;
      }) {}

StreamEncoding::StreamEncoding(const std::function<std::string(char32_t)>& encode) {
    for (std::size_t code = 0; code < bytes_.size(); ++code) {
        bytes_[code] = encode(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
}

}  // namespace zarnobel
