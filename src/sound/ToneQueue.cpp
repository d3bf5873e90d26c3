/*
 * Keeps the records in a ring addressed by first_ and size_, so that no record moves when another
 * leaves.
 */
#include "sound/ToneQueue.h"

#include <cassert>

namespace zarnobel {

void ToneQueue::push(const ToneRecord& record) {
    assert(!full());
    // With first_ 36 and size_ 3, the record goes to slot 39 % 38 = 1.
    records_[(first_ + size_) % capacity] = record;
    ++size_;
}

ToneRecord ToneQueue::pop() {
    assert(!empty());
    const ToneRecord record = records_[first_];
    first_ = (first_ + 1) % capacity;
    --size_;
    return record;
}

void ToneQueue::clear() {
    first_ = 0;
    size_ = 0;
}

}  // namespace zarnobel
