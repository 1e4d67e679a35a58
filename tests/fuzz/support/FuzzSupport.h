// Helpers shared by the fuzz targets.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzsupport {

// A private folder for the files a target reads and writes: made once per process (in memory
// when /dev/shm is there, the runs are many) and removed when the process ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : nullptr;
        std::string pattern = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                              "brevik-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

// Writes the bytes to a scratch file of this name and answers its path.
inline std::string writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch().file(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
    return path;
}

// Reads a fuzz input as a sequence of values: texts end at a zero byte, numbers take the next
// four bytes; what is used up reads as empty text and zero.
class InputReader {
  public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::string text() {
        std::size_t end = pos_;
        while (end < size_ && data_[end] != 0) ++end;
        std::string t(reinterpret_cast<const char*>(data_) + pos_, end - pos_);
        pos_ = end < size_ ? end + 1 : end;
        return t;
    }
    std::int32_t int32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && pos_ < size_; ++i) v |= static_cast<std::uint32_t>(data_[pos_++]) << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A broken promise of the code under test: stop here, so the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                    \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

} // namespace fuzzsupport
