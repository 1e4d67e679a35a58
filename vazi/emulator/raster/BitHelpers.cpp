#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/raster/RasterOps.h"

#include <array>

namespace vazi::emu {

void RotateWordBlock16(const std::uint16_t* source, std::uint16_t* target, int sourceStride, int targetStride,
                       int rotation) {
    std::array<std::uint16_t, 16> out{};
    for (int r = 0; r < 16; ++r) {
        const std::uint16_t row = source[r * sourceStride];
        for (int c = 0; c < 16; ++c) {
            if (!(row & (0x8000u >> c))) continue;
            int nc = c, nr = r;
            switch (rotation & 3) {
            case 1:
                nc = 15 - r;
                nr = c;
                break; // clockwise: (c, r) -> (15 - r, c)
            case 2:
                nc = 15 - c;
                nr = 15 - r;
                break;
            case 3:
                nc = r;
                nr = 15 - c;
                break; // counter-clockwise: (c, r) -> (r, 15 - c)
            default:
                break;
            }
            out[static_cast<std::size_t>(nr)] |= static_cast<std::uint16_t>(0x8000u >> nc);
        }
    }
    for (int r = 0; r < 16; ++r)
        target[r * targetStride] = out[static_cast<std::size_t>(r)];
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
