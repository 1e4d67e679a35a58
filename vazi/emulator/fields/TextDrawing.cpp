#include "vazi/emulator/fields/TextDrawing.h"

#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/fonts/FontEngine.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace vazi::emu::textdraw {

namespace {

// The byte exchange below takes four words at a time in the memory order of the Canvas words.
static_assert(std::endian::native == std::endian::little, "words are little-endian in memory");

// A glyph's bitmap lies in the 30,000-byte glyph arena, so one of its bands never has more
// than 937 words a row.
constexpr int kBandWordsLimit = 1024;
std::array<std::uint16_t, kBandRows * kBandWordsLimit> band;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Where the bitmap's first band goes relative to the pen, and how the next band moves.
Point bandCorner(const GlyphBitmap& g, int rotation) {
    switch (rotation) {
    case 1:
        return {g.height + g.yOffset, g.xOffset};
    case 2:
        return {-g.xOffset, g.height + g.yOffset};
    case 3:
        return {-g.height - g.yOffset, -g.xOffset};
    default:
        return {g.xOffset, -g.height - g.yOffset};
    }
}

Point bandStep(int rotation) {
    switch (rotation) {
    case 1:
        return {-kBandRows, 0};
    case 2:
        return {0, -kBandRows};
    case 3:
        return {kBandRows, 0};
    default:
        return {0, kBandRows};
    }
}

// The glyph in bands of 16 rows; false when it is too wide to be one of the engine's.
bool blitGlyph(const GlyphBitmap& g, int rotation, Point pen) {
    if (!g.bits || g.width <= 0 || g.height <= 0) return true;
    const int words = g.width / 16;
    if (words > kBandWordsLimit) return false;
    if (words == 0) return true;
    const std::size_t rowBytes = static_cast<std::size_t>(g.width) / 8;
    Point corner = bandCorner(g, rotation);
    const Point step = bandStep(rotation);
    for (int first = 0; first < g.height; first += kBandRows) {
        const int rows = std::min(kBandRows, g.height - first);
        // The glyph's rows are bytes, leftmost dots first; the canvas takes 16-bit words.
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* bytes = g.bits + static_cast<std::size_t>(first + r) * rowBytes;
            std::uint16_t* row = &band[static_cast<std::size_t>(r * words)];
            int w = 0;
            // Four words at a time: the two bytes of every word exchanged in one 64-bit step.
            for (; w + 4 <= words; w += 4) {
                std::uint64_t four;
                std::memcpy(&four, bytes + 2 * w, sizeof four);
                four = ((four >> 8) & 0x00FF00FF00FF00FFull) | ((four & 0x00FF00FF00FF00FFull) << 8);
                std::memcpy(row + w, &four, sizeof four);
            }
            for (; w < words; ++w)
                row[w] = static_cast<std::uint16_t>(bytes[2 * w] << 8 | bytes[2 * w + 1]);
        }
        std::fill(band.begin() + rows * words, band.begin() + kBandRows * words, std::uint16_t{0});
        CanvasBlit(band.data(), words, words, 1, 1, rotation, pen.x + corner.x, pen.y + corner.y, 0);
        corner.x += step.x;
        corner.y += step.y;
    }
    return true;
}

// The first character of a segment sets its box, the later ones extend it.
void growBox(SegmentBox& box, bool firstCharacter, const GlyphBitmap& g, int rotation, Point pen) {
    const std::int32_t x = pen.x, y = pen.y, h = g.height, xo = g.xOffset, yo = g.yOffset, a = g.advance;
    switch (rotation) {
    case 1:
        if (firstCharacter)
            box = {x + yo, y + xo, x + h + yo, y + a};
        else
            box = {std::min(box.x0, x + yo), box.y0, std::max(box.x1, x + h + yo), box.y1 + a};
        break;
    case 2:
        if (firstCharacter)
            box = {x - a, y + yo, x - xo, y + h + yo};
        else
            box = {box.x0 - a, std::min(box.y0, y + yo), box.x1, std::max(box.y1, y + h + yo)};
        break;
    case 3:
        if (firstCharacter)
            box = {x - h - yo, y - a, x - yo, y - xo};
        else
            box = {std::min(box.x0, x - h - yo), box.y0 - a, std::max(box.x1, x - yo), box.y1};
        break;
    default:
        if (firstCharacter)
            box = {x + xo, y - h - yo, x + a, y - yo};
        else
            box = {box.x0, std::min(box.y0, y - h - yo), box.x1 + a, std::max(box.y1, y - yo)};
        break;
    }
}

void advancePen(Point& pen, int rotation, std::int32_t advance) {
    switch (rotation) {
    case 1:
        pen.y += advance;
        break;
    case 2:
        pen.x -= advance;
        break;
    case 3:
        pen.y -= advance;
        break;
    default:
        pen.x += advance;
        break;
    }
}

} // namespace

std::int32_t LoadFieldFont(const TextFieldRecord& field) {
    static const SystemVariableSlot resolution("PRESOL");
    static const SystemVariableSlot doubleHeight("SYSCODOUBLE");
    FontSetResolution(static_cast<float>(resolution.Real()));
    float sizeX = static_cast<float>(field.size) * static_cast<float>(field.widthPercent) / 100.0f;
    float sizeY = static_cast<float>(field.size);
    // Double-height codes print at half the dots across the feed direction.
    if (doubleHeight.Get() != 0) {
        if (field.rotation == 1 || field.rotation == 3)
            sizeX /= 2.0f;
        else
            sizeY /= 2.0f;
    }
    const std::int32_t error = FontLoadError(FontLoad(field.fontName, sizeX, sizeY));
    if (error) SetPrinterError(error);
    return error;
}

std::int32_t DrawSegments(const TextFieldRecord& field, TextSegment* segment, std::int32_t x, std::int32_t y,
                          int boxCopy) {
    CurrentArea = AreaPair{field.areaMode, field.areaIndex};
    const int rotation = field.rotation & 3;
    Point pen{x, y};
    for (; segment; segment = segment->next) {
        segment->startX = pen.x;
        segment->startY = pen.y;
        SegmentBox box;
        bool firstCharacter = true;
        for (const char* c = segment->text; *c; ++c) {
            FontReleaseGlyphs();
            GlyphBitmap glyph;
            if (FontGetGlyph(static_cast<unsigned char>(*c), glyph) != 0 || !blitGlyph(glyph, rotation, pen))
                return SetPrinterError(kErrorGlyph);
            growBox(box, firstCharacter, glyph, rotation, pen);
            firstCharacter = false;
            advancePen(pen, rotation, glyph.advance);
        }
        if (boxCopy == kBothBoxCopies)
            segment->box[0] = segment->box[1] = box;
        else
            segment->box[boxCopy & 1] = box;
        segment->drawState = 3;
    }
    return 0;
}

} // namespace vazi::emu::textdraw
