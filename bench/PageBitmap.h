// The plain reference the preview benchmarks measure against: the emulated printer's page
// written as a 1-bit bitmap file of 1280 x 2000 dots, as any program that holds a page in
// memory would write it.
#pragma once

#include "vazi/emulator/preview/Canvas.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace benchsupport {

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
