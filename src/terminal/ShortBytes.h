// A short byte sequence built without allocation: one cursor motion or one colour change.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zarnobel {

// Bytes fill the array from the front and size_ counts those in use; the rest stay unset and are
// not part of view. A whole sequence must fit in the 64 bytes.
class ShortBytes {
  public:
    void append(std::string_view bytes) {
        for (const char byte : bytes) {
            bytes_[size_++] = byte;
        }
    }
    void append(char byte) { bytes_[size_++] = byte; }
    // Division yields the lowest digit first, so 120 is gathered as 0, 2, 1 and appended
    // backwards. The do loop gives 0 its one digit. The value must not be negative.
    void appendNumber(int value) {
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0) {
            append(digits[--count]);
        }
    }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    // Points into this object, so it must not outlive it.
    [[nodiscard]] std::string_view view() const { return {bytes_.data(), size_}; }

  private:
    std::array<char, 64> bytes_;
    std::size_t size_ = 0;
};

}  // namespace zarnobel
