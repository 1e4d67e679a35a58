// The raster writer shared by the Data Matrix and QR Code symbols: a module matrix enlarged by
// a module size, turned by quarter turns, written into a buffer behind a size header, counted
// only, or drawn into the Canvas.
#pragma once

#include <cstdint>
#include <functional>

namespace vazi::emu {

// Output kinds.
constexpr int kMatrixToBuffer = 1;
constexpr int kMatrixToBufferToo = 2;
constexpr int kMatrixSizeOnly = 3;
constexpr int kMatrixToCanvas = 4;
constexpr int kMatrixToCanvasPlain = 5;

// Flags.
constexpr int kMatrixBits = 1;   // modules as bits (1 = dark), else as the characters '1' and '0'
constexpr int kMatrixEncode = 8; // encode the text now

// The longest dot row, in bytes, that a symbol may have (the Canvas's width in bits).
constexpr std::int32_t kMatrixMaxLineBytes = 160;

struct MatrixRect {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
};

struct MatrixGrid {
    int rows = 0;
    int columns = 0;
    std::function<bool(int row, int column)> dark; // both from 1
};

inline std::int32_t SizeHighByte(std::int32_t value) {
    return value / 256;
}
inline std::int32_t SizeLowByte(std::int32_t value) {
    return value % 256;
}
inline std::int32_t SizeFromBytes(std::int32_t low, std::int32_t high) {
    return high * 256 + low;
}

// Bytes of one dot row of the written symbol at this rotation.
std::int32_t MatrixLineBytes(const MatrixGrid& grid, int rotation, int moduleSize, int flags);

// Writes the grid; returns the byte count (header included for kinds other than 4 and 5),
// whether or not it all fitted into capacity.
std::int32_t MatrixRasterWrite(int x, int y, int rotation, const MatrixGrid& grid, int moduleSize, int flags,
                               int kind, std::int32_t capacity, std::uint8_t* buffer, MatrixRect& rect);

} // namespace vazi::emu
