// Barcode fields of type 21: the symbol drawn onto the canvas, each bit module dots wide and
// each codeword row as many dots high as the field's row height, in bands of 16 rows.
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/pdf417/Pdf417.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vazi::emu {

namespace {

constexpr std::int32_t kErrorPdf417 = 1161;
constexpr int kBandWords = kBandRows * kBandStride;
constexpr int kBandDots = kBandStride * 16; // the widest row a band holds
constexpr int kMostGivenColumns = 32;
constexpr int kMostGivenRows = 90;

void storeBox(TextSegment* segment, const Pdf417Field& field, std::int32_t w, std::int32_t h) {
    if (!segment) return;
    const std::int32_t x = field.x;
    const std::int32_t y = field.y;
    SegmentBox box;
    switch (field.rotation % 4) {
    case 1:
        box = {x - h, y, x, y + w};
        break;
    case 2:
        box = {x - w, y - h, x, y};
        break;
    case 3:
        box = {x, y - w, x + h, y};
        break;
    default:
        box = {x, y, x + w, y + h};
        break;
    }
    segment->box[0] = box;
    segment->box[1] = box;
}

// One symbol row, each bit widened to module bits, as canvas words (first dot in bit 15).
int widenRow(const std::uint8_t* row, int bitColumns, int module,
             std::array<std::uint16_t, kBandStride>& words) {
    std::array<std::uint8_t, kBandStride * 2> bytes{};
    int at = 0;
    for (int bit = 0; bit < bitColumns; ++bit) {
        const bool on = (row[bit / 8] >> (7 - bit % 8)) & 1;
        for (int m = 0; m < module; ++m, ++at)
            if (on) bytes[static_cast<std::size_t>(at / 8)] |= static_cast<std::uint8_t>(0x80 >> (at % 8));
    }
    const int bytesPerRow = (bitColumns - 1) / 8 + 1;
    const int count = std::min((bytesPerRow + 1) / 2 * module, kBandStride);
    std::memcpy(words.data(), bytes.data(), static_cast<std::size_t>(count) * 2);
    SwapBytesInWords(words.data(), static_cast<std::size_t>(count));
    return count;
}

} // namespace

void Pdf417FieldDraw(std::string_view text, const Pdf417Field& field) {
    if (field.module <= 0 || field.givenColumns > kMostGivenColumns || field.givenRows > kMostGivenRows) {
        SetPrinterError(kErrorPdf417);
        return;
    }
    Pdf417Params p;
    Pdf417Init(p);
    p.text = text;
    p.options = kPdf417UseErrorLevel;
    p.errorLevel = field.errorLevel;
    p.givenColumns = field.givenColumns;
    p.givenRows = field.givenRows;
    Pdf417Paint(p);
    const int module = field.module;
    if (p.error != kPdf417NoError || p.bitColumns * module > kBandDots) {
        Pdf417FreeBits(p);
        SetPrinterError(kErrorPdf417);
        return;
    }

    const int turn = SystemVariableGet("SYSDEFROT") + SystemVariableGet("ROTATE");
    int r = ((turn + field.rotation) % 4 + 4) % 4;
    int X = field.x;
    int Y = field.y;
    if ((turn % 4 + 4) % 4 == 2) {
        X = kCanvasWidth - X;
        Y = kCanvasHeight - Y;
    }
    const int rowHeight = std::max(field.rowHeight, 0);
    storeBox(field.firstSegment, field, p.bitColumns * module, p.rows * rowHeight);

    std::array<std::uint16_t, kBandWords> band{};
    std::array<std::uint16_t, kBandStride> words{};
    const int bytesPerRow = p.BytesPerRow();
    for (int j = 0; j < p.rows; ++j) {
        words.fill(0);
        const int count =
            widenRow(p.bits.data() + static_cast<std::size_t>(j) * bytesPerRow, p.bitColumns, module, words);
        // Rows taller than the band are drawn in pieces of up to 16 dot rows.
        for (int left = rowHeight; left > 0;) {
            const int piece = std::min(left, kBandRows);
            band.fill(0);
            for (int k = 0; k < piece; ++k)
                std::copy_n(words.begin(), count, band.begin() + k * kBandStride);
            CanvasBlit(band.data(), kBandStride, count, 1, 1, r, X, Y, 1);
            switch (r) {
            case 0:
                Y += piece;
                break;
            case 1:
                X -= piece;
                break;
            case 2:
                Y -= piece;
                break;
            default:
                X += piece;
                break;
            }
            left -= piece;
        }
    }
    Pdf417FreeBits(p);
}

} // namespace vazi::emu
