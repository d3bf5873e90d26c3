// The bytes each code's glyph goes out as when the texts go to a stream instead of the grid: UTF-8
// unless the edge, knowing the locale, gives another encoding.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zarnobel {

class StreamEncoding {
  public:
    // Each glyph as its UTF-8 form.
    StreamEncoding();
    // Each glyph as `encode` gives it.
    explicit StreamEncoding(const std::function<std::string(char32_t)>& encode);

    [[nodiscard]] std::string_view bytesOf(std::uint8_t code) const { return bytes_[code]; }

  private:
    std::array<std::string, 256> bytes_;
};

}  // namespace zarnobel
