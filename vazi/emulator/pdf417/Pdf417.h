// PDF417 symbols of barcode fields (type 21): the text compacted into codewords (text, byte
// and numeric compaction), Reed-Solomon error correction over GF(929), the choice of rows and
// columns, a bitmap of one bit row per codeword row, and its drawing onto the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vazi::emu {

struct TextSegment;

// Option bits of Pdf417Params::options.
constexpr std::uint32_t kPdf417FixedRectangle = 0x01; // rows and data columns stay unless too small
constexpr std::uint32_t kPdf417FixedColumns = 0x02;
constexpr std::uint32_t kPdf417FixedRows = 0x04;
constexpr std::uint32_t kPdf417UseErrorLevel = 0x10;
constexpr std::uint32_t kPdf417RawCodewords = 0x40; // codewords given, no compaction
constexpr std::uint32_t kPdf417Invert = 0x80;

// Error values of Pdf417Params::error.
constexpr int kPdf417NoError = 0;
constexpr int kPdf417DataTooLong = 1;       // text over 500 bytes or over 926 codewords
constexpr int kPdf417RectangleTooSmall = 2; // or raw codewords that are inconsistent

constexpr int kPdf417MaxCodewords = 928;
constexpr int kPdf417MaxText = 500;

// One symbol, on the caller's stack.
struct Pdf417Params {
    std::vector<std::uint8_t> bits; // the bitmap, rows of bytesPerRow bytes, first bit leftmost
    std::int32_t bitLength = 0;     // bytes of the bitmap
    int bitColumns = 0;             // bits a row: data columns x 17 + 69
    int rows = 0;                   // codeword rows, 3-90
    int columns = 0;                // data columns, 1-30
    std::array<std::uint16_t, kPdf417MaxCodewords> codewords{}; // [0] is the length descriptor
    int codewordCount = 0;
    int errorLevel = 0; // 0-8
    std::string_view text;
    int textLength = -1; // -1: up to the first NUL of text (or its end)
    std::uint32_t options = 0;
    int givenColumns = 0;        // all codeword columns, both row indicators included; 0 = not given
    int givenRows = 0;           // 0 = not given
    float aspectRatio = 0.5f;    // height to width of the symbol
    float rowHeightRatio = 3.0f; // the height of a row in module widths
    int error = kPdf417NoError;

    int BytesPerRow() const { return bitColumns > 0 ? (bitColumns - 1) / 8 + 1 : 0; }
};

void Pdf417Init(Pdf417Params& p);
// Encodes and paints; afterwards error says whether it worked, and rows, columns, bitColumns
// and bits describe the symbol.
void Pdf417Paint(Pdf417Params& p);
void Pdf417FreeBits(Pdf417Params& p);

// What a type-21 barcode field line gives the symbol (the barcode field fills it from its
// record): position, error level, rotation, row height and module in dots, and the given
// numbers of codeword columns (row indicators included) and rows, 0 when not given.
struct Pdf417Field {
    std::int32_t x = 0;
    std::int32_t y = 0;
    int errorLevel = 0;
    int rotation = 0;
    int rowHeight = 0;
    int module = 0;
    int givenColumns = 0;
    int givenRows = 0;
    TextSegment* firstSegment = nullptr; // takes the field box in both copies; may be null
};

// Draws a type-21 field. A symbol that cannot be made or drawn (no room for the text, a
// rectangle too small, a module of 0, a row wider than 2,560 dots, more than 32 given columns
// or 90 given rows) raises printer error 1161 and draws nothing.
void Pdf417FieldDraw(std::string_view text, const Pdf417Field& field);

} // namespace vazi::emu
