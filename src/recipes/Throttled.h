// An action done when asked, but at most once a period: a long read shows how far it has come
// without the cost of a frame at every block.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

namespace zarnobel {

class Throttled {
  public:
    using Clock = std::chrono::steady_clock;

    // The first period starts now.
    Throttled(std::function<void()> action, Clock::duration period)
        : action_(std::move(action)), period_(period), last_(Clock::now()) {}

    void operator()() {
        const Clock::time_point now = Clock::now();
        if (action_ && now - last_ >= period_) {
            last_ = now;
            action_();
        }
    }

  private:
    std::function<void()> action_;
    Clock::duration period_;
    Clock::time_point last_;
};

}  // namespace zarnobel
