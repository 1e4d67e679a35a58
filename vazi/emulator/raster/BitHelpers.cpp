#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/raster/RasterOps.h"

#include <array>

namespace vazi::emu {

namespace {

// The block is held as four 64-bit words of four rows each (row 4k + i in bits 16i to 16i + 15
// of word k), so each step below moves the dots of four rows at once.
using Quad = std::array<std::uint64_t, 4>;

// Every 16-bit lane with its dots in the opposite order.
std::uint64_t reverseLanes(std::uint64_t x) {
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    return ((x >> 8) & 0x00FF00FF00FF00FFull) | ((x & 0x00FF00FF00FF00FFull) << 8);
}

// Exchanges the dots of a under mask with those j places to the right in b.
void exchange(std::uint64_t& a, std::uint64_t& b, int j, std::uint64_t mask) {
    const std::uint64_t t = (a ^ (b >> j)) & mask;
    a ^= t;
    b ^= t << j;
}

// Row i afterwards holds column i of the block, its bit 15 from row 0: the block mirrored about
// its main diagonal by swapping quarters of 8, 4, 2 and 1 rows and dots.
void transposeBlock(Quad& q) {
    exchange(q[0], q[2], 8, 0x00FF00FF00FF00FFull);
    exchange(q[1], q[3], 8, 0x00FF00FF00FF00FFull);
    exchange(q[0], q[1], 4, 0x0F0F0F0F0F0F0F0Full);
    exchange(q[2], q[3], 4, 0x0F0F0F0F0F0F0F0Full);
    // Rows two apart, and then one apart, lie in the same word.
    for (std::uint64_t& x : q) {
        std::uint64_t t = (x ^ (x >> 34)) & 0x0000000033333333ull;
        x ^= t ^ (t << 34);
        t = (x ^ (x >> 17)) & 0x0000555500005555ull;
        x ^= t ^ (t << 17);
    }
}

} // namespace

// Dot (c, r) goes to (15 - r, c) clockwise (rotation 1), to (15 - c, 15 - r) by a half turn,
// and to (r, 15 - c) counter-clockwise (rotation 3); rotation 0 copies.
void RotateWordBlock16(const std::uint16_t* source, std::uint16_t* target, int sourceStride, int targetStride,
                       int rotation) {
    rotation &= 3;
    const auto row = [&](int r) { return static_cast<std::uint64_t>(source[r * sourceStride]); };
    Quad q;
    for (int k = 0; k < 4; ++k)
        q[static_cast<std::size_t>(k)] =
            row(4 * k) | row(4 * k + 1) << 16 | row(4 * k + 2) << 32 | row(4 * k + 3) << 48;
    // A quarter turn either way is the mirrored block; clockwise and the half turn then mirror
    // each row, the half turn and counter-clockwise take the rows from the bottom up.
    if (rotation == 1 || rotation == 3) transposeBlock(q);
    if (rotation == 1 || rotation == 2)
        for (std::uint64_t& x : q)
            x = reverseLanes(x);
    const bool upward = rotation >= 2;
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t x = q[static_cast<std::size_t>(k)];
        for (int i = 0; i < 4; ++i) {
            const int r = 4 * k + i;
            target[(upward ? 15 - r : r) * targetStride] = static_cast<std::uint16_t>(x >> (16 * i));
        }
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

namespace {

// Each dot of a byte made `factor` dots (2 to 4), the byte's first dot highest.
constexpr std::array<std::uint32_t, 256> spreadTable(int factor) {
    std::array<std::uint32_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int dot = 0; dot < 8; ++dot)
            if (byte & (0x80 >> dot))
                for (int k = 0; k < factor; ++k)
                    table[static_cast<std::size_t>(byte)] |= 1u << (8 * factor - 1 - (dot * factor + k));
    return table;
}
constexpr std::array<std::array<std::uint32_t, 256>, 3> kSpread = {spreadTable(2), spreadTable(3),
                                                                   spreadTable(4)};

} // namespace

void WidenBits(std::uint16_t* rows, int wordsPerRow, int factor) {
    if (factor < 2) return;
    if (factor <= 4 && wordsPerRow >= factor) {
        // A whole row at a time: its 16 dots become 16 x factor dots, a byte through a table.
        const auto& spread = kSpread[static_cast<std::size_t>(factor - 2)];
        for (int r = 0; r < 16; ++r) {
            std::uint16_t* row = rows + r * wordsPerRow;
            const std::uint64_t wide =
                static_cast<std::uint64_t>(spread[row[0] >> 8]) << (8 * factor) | spread[row[0] & 0xFF];
            for (int w = 0; w < wordsPerRow; ++w)
                row[w] = w < factor ? static_cast<std::uint16_t>(wide >> (16 * (factor - 1 - w))) : 0;
        }
        return;
    }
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
