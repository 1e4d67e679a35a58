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
// What the box of a band needs of its dots: rows, 1 + the last row that holds a dot (0 when
// none); lastColumnDots, the dots used of its last column (16 less its clear dots on the
// right, 0 when it is empty).
struct BandMeasure {
    int rows = 0;
    int lastColumnDots = 0;
};
BandMeasure MeasureBand(const std::uint16_t* band, int stride, int columns);

// A band turned and widened as CanvasBlit draws it, in whole rows of words as they go into the
// Canvas: every column's 16 x 16 block turned by rotation and widened factor times (1 to 4);
// for rotations 0 and 2 the blocks lie side by side (16 rows of columns x factor words), for
// 1 and 3 one under the other (16 x columns rows of factor words); a half turn and a
// counter-clockwise turn put the last column first. TurnedBandWords: the words it writes.
void TurnBand(const std::uint16_t* band, int stride, int columns, int factor, int rotation,
              std::uint16_t* image);
std::size_t TurnedBandWords(int columns, int factor);

// A stack of bands as a glyph's bitmap holds them (band k is rows 16 k to 16 k + 15), turned as
// a whole the way CanvasBlit turns each band when band k is drawn 16 k rows further down the
// stack's own turned frame: for rotations 0 and 2, 16 x bands rows of columns words (a half
// turn takes the last row first); for 1 and 3, 16 x columns rows of `bands` words, one word
// across a band (a quarter turn clockwise takes the last band first). TurnedStackWords: the
// words it writes.
void TurnBandStack(const std::uint16_t* rows, int stride, int columns, int bands, int rotation,
                   std::uint16_t* image);
std::size_t TurnedStackWords(int columns, int bands);

// Gives a stack of bands turned by TurnBandStack for a rotation.
class TurnedStackSource {
  public:
    virtual const std::uint16_t* Turned(int rotation) = 0;

  protected:
    ~TurnedStackSource() = default;
};

// CanvasBlit, without magnification, of each band of a stack in turn, band k given 16 k rows
// further down the stack's own turned frame from (x, y) (as a glyph's bitmap is drawn), with
// measures[k] its measure; the dots come already turned: source.Turned(rotation) is asked for
// the rotation they are drawn at (after the whole-print turn), at most once, and only when a
// dot can reach the Canvas. Draws the same dots, widens the same bounds and raises the same
// errors as those blits.
void CanvasBlitStack(const BandMeasure* measures, int bands, int columns, int rotation, int x, int y,
                     int absolute, TurnedStackSource& source);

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
