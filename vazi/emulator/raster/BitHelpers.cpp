#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/raster/RasterOps.h"

#include <array>

namespace vazi::emu {

namespace {

constexpr std::array<std::uint8_t, 256> kReversedBytes = [] {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i)) table[static_cast<std::size_t>(b)] |= static_cast<std::uint8_t>(0x80u >> i);
    return table;
}();

inline std::uint16_t reverseWord(std::uint16_t v) {
    return static_cast<std::uint16_t>(kReversedBytes[v & 0xFFu] << 8 | kReversedBytes[v >> 8]);
}

// Row i of the result holds column i of the block, its bit 15 from row 0: the block mirrored
// about its main diagonal, by swapping ever smaller quarters at once instead of dot by dot.
void transposeBlock(std::array<std::uint16_t, 16>& a) {
    unsigned mask = 0x00FFu;
    for (int j = 8; j != 0; j >>= 1, mask ^= (mask << j) & 0xFFFFu) {
        for (int k = 0; k < 16; k = (k + j + 1) & ~j) {
            const auto t = static_cast<std::uint16_t>(
                (a[static_cast<std::size_t>(k)] ^ (a[static_cast<std::size_t>(k + j)] >> j)) & mask);
            a[static_cast<std::size_t>(k)] ^= t;
            a[static_cast<std::size_t>(k + j)] ^= static_cast<std::uint16_t>(t << j);
        }
    }
}

} // namespace

// Dot (c, r) goes to (15 - r, c) clockwise (rotation 1), to (15 - c, 15 - r) by a half turn,
// and to (r, 15 - c) counter-clockwise (rotation 3); rotation 0 copies.
void RotateWordBlock16(const std::uint16_t* source, std::uint16_t* target, int sourceStride, int targetStride,
                       int rotation) {
    std::array<std::uint16_t, 16> a{};
    for (int r = 0; r < 16; ++r)
        a[static_cast<std::size_t>(r)] = source[r * sourceStride];
    const auto put = [&](int row, std::uint16_t value) { target[row * targetStride] = value; };
    switch (rotation & 3) {
    case 1:
        transposeBlock(a);
        for (int r = 0; r < 16; ++r)
            put(r, reverseWord(a[static_cast<std::size_t>(r)]));
        break;
    case 2:
        for (int r = 0; r < 16; ++r)
            put(15 - r, reverseWord(a[static_cast<std::size_t>(r)]));
        break;
    case 3:
        transposeBlock(a);
        for (int r = 0; r < 16; ++r)
            put(15 - r, a[static_cast<std::size_t>(r)]);
        break;
    default:
        for (int r = 0; r < 16; ++r)
            put(r, a[static_cast<std::size_t>(r)]);
        break;
    }
}

void RotateByteBlock8(const std::uint8_t* source, std::uint8_t* target, int sourceStep, int targetStep,
                      int mode) {
    std::array<std::uint8_t, 8> out{};
    for (int r = 0; r < 8; ++r) {
        const std::uint8_t row = source[r * sourceStep];
        for (int c = 0; c < 8; ++c) {
            if (!(row & (0x80u >> c))) continue;
            int nc = c, nr = r;
            switch (mode & 3) {
            case 1:
                nc = 7 - r;
                nr = c;
                break;
            case 2:
                nc = 7 - c;
                nr = 7 - r;
                break;
            case 3:
                nc = r;
                nr = 7 - c;
                break;
            default:
                break;
            }
            out[static_cast<std::size_t>(nr)] |= static_cast<std::uint8_t>(0x80u >> nc);
        }
    }
    for (int r = 0; r < 8; ++r)
        target[r * targetStep] = out[static_cast<std::size_t>(r)];
}

void WidenBits(std::uint16_t* rows, int wordsPerRow, int factor) {
    if (factor < 2) return;
    for (int r = 0; r < 16; ++r) {
        std::uint16_t* row = rows + r * wordsPerRow;
        const std::uint16_t first = row[0];
        for (int w = 0; w < wordsPerRow; ++w)
            row[w] = 0;
        for (int d = 0; d < 16; ++d) {
            if (!(first & (0x8000u >> d))) continue;
            for (int k = 0; k < factor; ++k) {
                const int dot = d * factor + k;
                if (dot / 16 < wordsPerRow)
                    row[dot / 16] |= static_cast<std::uint16_t>(0x8000u >> (dot % 16));
            }
        }
    }
}

std::uint16_t SwapWordBytes(std::uint16_t word) {
    return static_cast<std::uint16_t>((word >> 8) | (word << 8));
}

void SwapBytesInWords(std::uint16_t* words, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        words[i] = SwapWordBytes(words[i]);
}

std::uint8_t ReverseBits(std::uint8_t byte) {
    std::uint8_t out = 0;
    for (int i = 0; i < 8; ++i)
        if (byte & (1u << i)) out = static_cast<std::uint8_t>(out | (0x80u >> i));
    return out;
}

void ReverseRow(std::size_t n, const std::uint8_t* source, std::uint8_t* target) {
    for (std::size_t i = 0; i < n; ++i)
        target[n - 1 - i] = ReverseBits(source[i]);
}

std::int32_t CanvasByteOffset(int x, int y) {
    return y * (kCanvasWidth / 8) + (x + 4) / 8;
}

} // namespace vazi::emu
