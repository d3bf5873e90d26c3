// The tone records waiting for the clock: a fixed first-in-first-out ring of 38 records, set up
// once and never allocating.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarnobel {

enum class ToneKind : std::uint8_t { gap = 0, note = 1 };

// One stretch of sound: a tone or rest (`note`), or the silent tail of an articulated tone (`gap`).
struct ToneRecord {
    ToneKind kind;
    std::uint16_t ticks;    // how long it lasts, at least 1
    std::uint16_t divisor;  // the tone clock divisor; silenceDivisor for rests and gaps

    bool operator==(const ToneRecord&) const = default;
};

class ToneQueue {
  public:
    static constexpr std::size_t capacity = 38;

    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] bool full() const { return size_ == capacity; }
    [[nodiscard]] std::size_t size() const { return size_; }

    // The record `index` places behind the first.
    [[nodiscard]] const ToneRecord& operator[](std::size_t index) const {
        return records_[(first_ + index) % capacity];
    }
    // Appends behind the last record; the queue must not be full.
    void push(const ToneRecord& record);
    // Takes out the first record; the queue must not be empty.
    ToneRecord pop();
    void clear();

  private:
    std::array<ToneRecord, capacity> records_{};
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

}  // namespace zarnobel
