// Everything drawn ends in the Canvas through these operations: bands of 16 rows placed with
// rotation and magnification, single rows of bytes, and cleared rectangles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vazi::emu {

constexpr int kBandRows = 16;
constexpr int kBandStride = 160; // words a row of the band buffers

constexpr std::int32_t kErrorOffLeft = 1056;
constexpr std::int32_t kErrorOffRight = 1057;
constexpr std::int32_t kErrorOffTop = 1058;
constexpr std::int32_t kErrorOffBottom = 1059;

// Places a band of 16 rows (each `stride` words, `columns` of them used) at (x, y), turned
// clockwise by rotation quarter turns and magnified by hmag and vmag (1, 2 or 4). absolute 1
// exempts it from the whole-print turn.
void CanvasBlit(const std::uint16_t* band, int stride, int columns, int hmag, int vmag, int rotation, int x,
                int y, int absolute);
// ORs n bytes as one row at dot x of row y (first byte = leftmost dots); clipped to the Canvas.
void CanvasDrawBytes(const std::uint8_t* bytes, std::size_t n, int x, int y);
// Clears the dots x0 <= x < x1 of the rows y0 <= y < y1.
void CanvasClearRect(int x0, int y0, int x1, int y1);

// Bit helpers.
void RotateWordBlock16(const std::uint16_t* source, std::uint16_t* target, int sourceStride, int targetStride,
                       int rotation);
// Turns an 8 x 8 dot block (one byte a row, most significant bit leftmost): mode 1 clockwise,
// 2 half turn, 3 counter-clockwise, 0 copy.
void RotateByteBlock8(const std::uint8_t* source, std::uint8_t* target, int sourceStep, int targetStep,
                      int mode);
// Spreads the first word of each of the 16 rows over the row's words, factor dots a dot.
void WidenBits(std::uint16_t* rows, int wordsPerRow, int factor);
void SwapBytesInWords(std::uint16_t* words, std::size_t n);
std::uint16_t SwapWordBytes(std::uint16_t word);
std::uint8_t ReverseBits(std::uint8_t byte);
// Reverses the byte order of a row and the bits of each byte.
void ReverseRow(std::size_t n, const std::uint8_t* source, std::uint8_t* target);
std::int32_t CanvasByteOffset(int x, int y);

} // namespace vazi::emu
