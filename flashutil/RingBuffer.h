// The receive ring: the last 4096 bytes from the unit that the transfer has not taken yet.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace ladrin {

class RingBuffer {
  public:
    static constexpr std::size_t kCapacity = 4096;

    RingBuffer() : bytes_(kCapacity) {}
    void reset();
    // When full, the oldest byte is lost.
    void put(unsigned char byte);
    std::optional<unsigned char> get();
    // Waits up to `wait` for a byte.
    std::optional<unsigned char> take(std::chrono::milliseconds wait);
    std::size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<unsigned char> bytes_;
    std::size_t count_ = 0;
    std::size_t oldest_ = 0;
};

} // namespace ladrin
