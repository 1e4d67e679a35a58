/*
 * Hands bytes from one thread to another, with the mutex guarding the position and count that mark
 * the unread part.
 */
#include "flashutil/RingBuffer.h"

namespace ladrin {

void RingBuffer::reset() {
    std::lock_guard lock(mutex_);
    count_ = 0;
    oldest_ = 0;
}

void RingBuffer::put(unsigned char byte) {
    {
        std::lock_guard lock(mutex_);
        // With oldest_ 4090 and count_ 10 the byte goes to index 4. In a full ring this is the
        // oldest byte's own slot.
        bytes_[(oldest_ + count_) % kCapacity] = byte;
        if (count_ < kCapacity)
            ++count_;
        else
            oldest_ = (oldest_ + 1) % kCapacity;
    }
    arrived_.notify_one();
}

std::optional<unsigned char> RingBuffer::get() {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return std::nullopt;
    unsigned char b = bytes_[oldest_];
    oldest_ = (oldest_ + 1) % kCapacity;
    --count_;
    return b;
}

std::optional<unsigned char> RingBuffer::take(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and returns at once if a byte is already there.
    if (!arrived_.wait_for(lock, wait, [this] { return count_ > 0; })) return std::nullopt;
    unsigned char b = bytes_[oldest_];
    oldest_ = (oldest_ + 1) % kCapacity;
    --count_;
    return b;
}

std::size_t RingBuffer::size() const {
    std::lock_guard lock(mutex_);
    return count_;
}

} // namespace ladrin
