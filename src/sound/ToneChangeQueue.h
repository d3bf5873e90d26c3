// The stamped tone changes on their way from the clock thread to the speaker's render thread:
// first in, first out, fixed capacity, safe between threads, and free of allocation once built.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace zarnobel {

struct ToneChange {
    std::uint64_t tick;     // the tick at which the change takes effect
    std::uint16_t divisor;  // the silence divisor for a switch-off
};

class ToneChangeQueue {
  public:
    static constexpr std::size_t capacity = 4096;  // seven seconds of a change at every tick

    // When the render thread has fallen that far behind, the newest change replaces the one
    // before it, so that the sound still ends in the state it was last told.
    void push(ToneChange change) {
        const std::lock_guard lock(mutex_);
        latestTick_ = change.tick;
        if (size_ == capacity) {
            changes_[(first_ + size_ - 1) % capacity] = change;
            return;
        }
        changes_[(first_ + size_) % capacity] = change;
        ++size_;
    }

    std::optional<ToneChange> front() const {
        const std::lock_guard lock(mutex_);
        if (size_ == 0) {
            return std::nullopt;
        }
        return changes_[first_];
    }

    void pop() {
        const std::lock_guard lock(mutex_);
        if (size_ > 0) {
            first_ = (first_ + 1) % capacity;
            --size_;
        }
    }

    // The tick of the last change ever pushed.
    std::optional<std::uint64_t> latestTick() const {
        const std::lock_guard lock(mutex_);
        return latestTick_;
    }

  private:
    mutable std::mutex mutex_;
    std::array<ToneChange, capacity> changes_{};
    std::size_t first_ = 0;
    std::size_t size_ = 0;
    std::optional<std::uint64_t> latestTick_;
};

}  // namespace zarnobel
