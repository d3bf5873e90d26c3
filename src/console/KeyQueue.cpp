/*
 * Bounded first-in, first-out store: push adds at the back, while take and takeIf remove from the
 * front.
 */
#include "console/KeyQueue.h"

namespace zarnobel {

bool KeyQueue::push(std::string keyText) {
    if (keys_.size() >= capacity) {
        return false;
    }
    keys_.push_back(std::move(keyText));
    return true;
}

std::optional<std::string> KeyQueue::take() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool KeyQueue::takeIf(bool (*wanted)(const std::string& keyText)) {
    // The empty test must come first, as front() on an empty deque is undefined.
    if (keys_.empty() || !wanted(keys_.front())) {
        return false;
    }
    keys_.pop_front();
    return true;
}

}  // namespace zarnobel
