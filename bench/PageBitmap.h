// The plain reference the preview benchmarks measure against: the emulated printer's page
// written as a 1-bit bitmap file of 1280 x 2000 dots, as any program that holds a page in
// memory would write it; and the folder where both the reference and the preview write their
// pages.
#pragma once

#include "bench/BenchSupport.h"
#include "vazi/emulator/preview/Canvas.h"

#include <sys/statfs.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace benchsupport {

// Where the pages of a run go. On a disk, writing a page waits for the file system (a file
// written again waits for the flush of the last write) and swings by milliseconds from run to
// run, more than a preview takes; so the pages go to a folder in memory (tmpfs, /dev/shm)
// where the machine has one. Without it they go to the program's folder on disk, under a
// fresh name every round, which swings the least there. Both sides of a comparison write
// through the same PageFolder, so both pay the same file system. The folder goes with all in
// it when the object does.
class PageFolder {
  public:
    PageFolder() {
        struct statfs info {};
        constexpr long kTmpfsMagic = 0x01021994;
        if (::statfs("/dev/shm", &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic) {
            std::string pattern = "/dev/shm/brevik-bench-XXXXXX";
            if (::mkdtemp(pattern.data())) {
                folder_ = pattern;
                inMemory_ = true;
                return;
            }
        }
        folder_ = MakeTempFolder();
    }
    ~PageFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PageFolder(const PageFolder&) = delete;
    PageFolder& operator=(const PageFolder&) = delete;

    bool inMemory() const { return inMemory_; }
    // What the benchmark's output says about where its pages went.
    std::string describe() const {
        return inMemory_ ? "pages written to tmpfs" : "pages written to disk, a fresh file each round";
    }
    // The file of that name for the next round: in memory the same file every round; on disk a
    // new one, the one of the round before removed (call it outside the timed part).
    std::string next(const std::string& name) {
        if (inMemory_) return (folder_ / name).string();
        std::string& last = lastOnDisk_[name];
        std::error_code ignored;
        if (!last.empty()) std::filesystem::remove(last, ignored);
        last = (folder_ / (std::to_string(++rounds_) + "-" + name)).string();
        return last;
    }

  private:
    std::filesystem::path folder_;
    bool inMemory_ = false;
    unsigned long rounds_ = 0;
    std::map<std::string, std::string> lastOnDisk_;
};

// The program's one PageFolder, made on first use and removed when the program ends.
inline PageFolder& ProgramPageFolder() {
    static PageFolder folder;
    return folder;
}

// The page's words as they stand on the Canvas (bit 15 of a word is its leftmost dot).
using PageWords = std::vector<std::uint16_t>;

inline PageWords CopyOfCanvas() {
    const auto& words = vazi::emu::TheCanvas.words;
    return PageWords(words.begin(), words.end());
}

// Headers, a two-entry palette and the rows bottom first, a printed dot black; false when the
// file cannot be written.
inline bool WritePageBitmap(const std::string& path, const PageWords& page) {
    constexpr int width = vazi::emu::kCanvasWidth, height = vazi::emu::kCanvasHeight;
    constexpr int rowBytes = width / 8, headerBytes = 62;
    std::array<std::uint8_t, headerBytes> h{};
    const auto put32 = [&h](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(2, rowBytes * height + headerBytes);
    put32(10, headerBytes);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    h[26] = 1; // planes
    h[28] = 1; // bits a dot
    put32(46, 2);
    h[58] = h[59] = h[60] = 0xFF; // entry 1 white
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(h.data()), h.size());
    std::array<char, rowBytes> row{};
    for (int r = height - 1; r >= 0; --r) {
        const std::uint16_t* words = page.data() + static_cast<std::size_t>(r) * (width / 16);
        for (int w = 0; w < width / 16; ++w) {
            const auto inverted = static_cast<std::uint16_t>(~words[w]);
            row[static_cast<std::size_t>(2 * w)] = static_cast<char>(inverted >> 8);
            row[static_cast<std::size_t>(2 * w + 1)] = static_cast<char>(inverted & 0xFF);
        }
        out.write(row.data(), row.size());
    }
    return static_cast<bool>(out.flush());
}

} // namespace benchsupport
