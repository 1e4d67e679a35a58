// Barcode fields of a format: linear symbols drawn from one row of bars made by our 1-D layer,
// with the guard bars of EAN and UPC symbols extended and the human-readable line below, and
// the two-dimensional types handed to the Data Matrix, PDF417 and QR Code writers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vazi::emu {

struct FieldCursor;
struct TextSegment;

// One barcode field. The linear types use the bytes as named. The two-dimensional types put
// the digits of their line into the same bytes:
//   type 20: format -> ratio, level -> humanReadable, rotation, option flag -> checkDigit,
//            automatic size -> reserved, size 1 -> extra[0], size 2 -> height,
//            kit setting -> extra[1], module size -> module;
//   type 21: error level -> ratio, rotation, two unused digits -> humanReadable and
//            checkDigit, row height -> height, module -> module, given columns -> reserved,
//            given rows -> extra[0];
//   type 22: module size -> height, error-correction letter -> ratio, version -> module,
//            rotation, unused digit -> humanReadable, mode letter -> checkDigit,
//            case flag -> reserved.
struct BarcodeFieldRecord {
    std::int8_t type = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t areaMode = 0;
    std::uint8_t areaIndex = 0;
    std::int32_t height = 0; // bar height in dots
    std::uint8_t rotation = 0;
    std::uint8_t module = 0; // narrow module width in dots
    std::uint8_t ratio = 0;  // 0: 3 to 1, 1: 5 to 2, 2: 2 to 1
    std::uint8_t humanReadable = 0;
    std::uint8_t checkDigit = 0;
    std::uint8_t reserved = 0;
    std::array<std::uint8_t, 2> extra{};
    TextSegment* firstSegment = nullptr;
    TextSegment* lastSegment = nullptr;
};

constexpr int kBarcodeFieldPoolSize = 20;

constexpr std::int32_t kErrorBarcodeRotation = 1045;
constexpr std::int32_t kErrorBarcodePoolFull = 1047;
constexpr std::int32_t kErrorBarcodeType = 1048;
constexpr std::int32_t kErrorBarcodeModule = 1049;
constexpr std::int32_t kErrorBarcodeRatio = 1050;
constexpr std::int32_t kErrorBarcodeHumanReadable = 1051;
constexpr std::int32_t kErrorBarcodeCheckDigit = 1052;
constexpr std::int32_t kErrorBarcodeReserved = 1053;
constexpr std::int32_t kErrorBarcodeRefused = 1054;
constexpr std::int32_t kErrorBarcodeTooWide = 1128;

// The widest bar pattern, in dots (one row of the band buffer).
constexpr std::int32_t kBarcodeMaxWidth = 2560;

// The band buffer shared by the barcode and PDF417 drawing: 16 rows of 160 words.
using BarcodeBand = std::array<std::uint16_t, 16 * 160>;
BarcodeBand& BarcodeBandBuffer();

// reset true empties the pool and answers null; otherwise the next free record (cleared), or
// null with printer error 1047 when all 20 are in use.
BarcodeFieldRecord* BarcodeFieldPoolTake(bool reset);
// The records taken since the last reset.
int BarcodeFieldCount();
BarcodeFieldRecord& BarcodeFieldAt(int index);

// Reads a B record's fields after its letter (the data stay behind the cursor); the record is
// cleared first and takes the current area.
void ReadBarcodeRecord(FieldCursor& c, BarcodeFieldRecord& record);

// Checks the header, builds the text's segments and draws the field.
void BarcodeFieldParse(std::string_view text, BarcodeFieldRecord& record);
// Draws a field from its whole text.
void BarcodeFieldDraw(std::string_view text, BarcodeFieldRecord& record);
// Draws again every field with a changed segment, after clearing the chosen box copy.
void BarcodeRedraw(int boxCopy);

} // namespace vazi::emu
