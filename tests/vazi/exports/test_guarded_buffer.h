// A buffer for an export that is not told the size of its output: the documented size,
// followed by canary bytes. After a call, the result must be a NUL-terminated text of the
// returned length within the documented size, and no byte after that NUL may have changed.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

class GuardedBuffer {
  public:
    // With an initial text, the text and its NUL stand at the start (an in-out buffer);
    // without, every byte is a canary until the call.
    explicit GuardedBuffer(std::size_t documented, const std::optional<std::string>& initial = std::string())
        : documented_(documented), bytes_(documented + kCanaryBytes, kCanary) {
        if (initial) std::memcpy(bytes_.data(), initial->c_str(), initial->size() + 1);
        before_ = bytes_;
    }
    char* data() { return bytes_.data(); }
    std::string text() const { return std::string(bytes_.data()); }

    // Not one byte written.
    bool Untouched() const { return bytes_ == before_; }

    ::testing::AssertionResult Holds(int32_t length) const {
        if (length < 0 || static_cast<std::size_t>(length) + 1 > documented_)
            return ::testing::AssertionFailure() << "length " << length << " beyond the documented " << documented_;
        if (bytes_[static_cast<std::size_t>(length)] != '\0')
            return ::testing::AssertionFailure() << "no NUL at the returned length " << length;
        if (std::strlen(bytes_.data()) != static_cast<std::size_t>(length))
            return ::testing::AssertionFailure() << "a NUL before the returned length " << length;
        return AfterNulUntouched(static_cast<std::size_t>(length));
    }

    // The same, and the result is `expected`.
    ::testing::AssertionResult Holds(int32_t length, const std::string& expected) const {
        if (length >= 0 && static_cast<std::size_t>(length) < bytes_.size()) {
            const std::string got(bytes_.data(), static_cast<std::size_t>(length));
            if (got != expected)
                return ::testing::AssertionFailure() << "bytes \"" << got << "\", expected \"" << expected << '"';
        }
        return Holds(length);
    }

    ::testing::AssertionResult AfterNulUntouched(std::size_t length) const {
        for (std::size_t i = length + 1; i < bytes_.size(); ++i)
            if (bytes_[i] != before_[i])
                return ::testing::AssertionFailure() << "byte " << i << " written past the NUL";
        return ::testing::AssertionSuccess();
    }

  private:
    static constexpr std::size_t kCanaryBytes = 256;
    static constexpr char kCanary = static_cast<char>(0xA5);
    std::size_t documented_;
    std::vector<char> bytes_;
    std::vector<char> before_;
};
