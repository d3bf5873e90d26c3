// The keys typed and not yet read, in order: at most 15, as the PC's keyboard buffer held; a key
// that comes while it is full is dropped.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace zarnobel {

class KeyQueue {
  public:
    static constexpr std::size_t capacity = 15;

    // False when the key was dropped.
    bool push(std::string keyText);
    std::optional<std::string> take();
    // Takes the keys up to and including the oldest one that `wanted` says; true when there was
    // one. Nothing is taken where there is none.
    bool takeThrough(bool (*wanted)(const std::string& keyText));
    void clear() { keys_.clear(); }

    [[nodiscard]] bool empty() const { return keys_.empty(); }
    [[nodiscard]] std::size_t room() const { return capacity - keys_.size(); }

  private:
    std::deque<std::string> keys_;
};

}  // namespace zarnobel
