/*
 * Holds pending key texts first in, first out; when full, the keys already waiting stay and the
 * new one is refused.
 */
#include "console/KeyQueue.h"

#include <algorithm>
#include <iterator>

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

bool KeyQueue::takeThrough(bool (*wanted)(const std::string& keyText)) {
    const auto found = std::find_if(keys_.begin(), keys_.end(), wanted);
    if (found == keys_.end()) {
        return false;
    }
    // The range ends before its second iterator, so std::next is what takes the matching key too.
    keys_.erase(keys_.begin(), std::next(found));
    return true;
}

}  // namespace zarnobel
