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

// A glyph's bitmap lies in the 30,000-byte glyph arena (whole bands of 16 rows included), so it
// never has more than 15,000 words.
constexpr std::size_t kGlyphWordsLimit = 16 * 1024;
std::array<std::uint16_t, kGlyphWordsLimit> glyphWords;
std::array<std::uint16_t, kGlyphWordsLimit> turnedWords;
std::array<BandMeasure, kGlyphWordsLimit / kBandRows> bandMeasures;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Where the bitmap's first band goes relative to the pen; each next band goes 16 rows further
// down the glyph's turned frame.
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

// The rooms kept with a glyph: the measure of every band, and the glyph turned for each
// rotation it is drawn at.
constexpr int kMeasureRoom = 0;
constexpr int kTurnedRoom = 1; // + the rotation

// A glyph's bitmap as the Canvas takes it: words of 16 dots in whole bands of 16 rows, each
// band's measure, and the whole turned for the rotation it is drawn at. Made once and kept with
// the glyph where the glyph cache has room, so a glyph drawn again is only ORed into the Canvas;
// else made at each drawing.
class GlyphBands final : public TurnedStackSource {
  public:
    explicit GlyphBands(const GlyphBitmap& g)
        : g_(g), words_(g.width / 16), bands_((g.height + kBandRows - 1) / kBandRows),
          stackWords_(TurnedStackWords(words_, bands_)) {}

    bool Fits() const { return stackWords_ <= kGlyphWordsLimit; }

    const BandMeasure* Measures() {
        bool fresh = false;
        std::uint8_t* room = FontKeptGlyphRoom(kMeasureRoom, 2 * static_cast<std::size_t>(bands_), fresh);
        if (room && !fresh) {
            for (int k = 0; k < bands_; ++k)
                bandMeasures[static_cast<std::size_t>(k)] = {room[2 * k], room[2 * k + 1]};
            return bandMeasures.data();
        }
        const std::uint16_t* words = upright();
        for (int k = 0; k < bands_; ++k) {
            const BandMeasure m =
                MeasureBand(words + static_cast<std::ptrdiff_t>(k) * kBandRows * words_, words_, words_);
            bandMeasures[static_cast<std::size_t>(k)] = m;
            if (room) {
                room[2 * k] = static_cast<std::uint8_t>(m.rows);
                room[2 * k + 1] = static_cast<std::uint8_t>(m.lastColumnDots);
            }
        }
        return bandMeasures.data();
    }

    const std::uint16_t* Turned(int rotation) override {
        bool fresh = false;
        std::uint8_t* room = FontKeptGlyphRoom(kTurnedRoom + rotation, 2 * stackWords_, fresh);
        auto* kept = reinterpret_cast<std::uint16_t*>(room);
        if (kept && !fresh) return kept;
        if (!kept && rotation == 0) return upright();
        std::uint16_t* target = kept ? kept : turnedWords.data();
        TurnBandStack(upright(), words_, words_, bands_, rotation, target);
        return target;
    }

  private:
    // The glyph's rows as words (its rows are bytes, leftmost dots first), rows past its height
    // clear up to the end of its last band.
    const std::uint16_t* upright() {
        if (converted_) return glyphWords.data();
        const std::size_t rowBytes = static_cast<std::size_t>(g_.width) / 8;
        for (int r = 0; r < g_.height; ++r) {
            const std::uint8_t* bytes = g_.bits + static_cast<std::size_t>(r) * rowBytes;
            std::uint16_t* row = &glyphWords[static_cast<std::size_t>(r * words_)];
            int w = 0;
            // Four words at a time: the two bytes of every word exchanged in one 64-bit step.
            for (; w + 4 <= words_; w += 4) {
                std::uint64_t four;
                std::memcpy(&four, bytes + 2 * w, sizeof four);
                four = ((four >> 8) & 0x00FF00FF00FF00FFull) | ((four & 0x00FF00FF00FF00FFull) << 8);
                std::memcpy(row + w, &four, sizeof four);
            }
            for (; w < words_; ++w)
                row[w] = static_cast<std::uint16_t>(bytes[2 * w] << 8 | bytes[2 * w + 1]);
        }
        std::fill(glyphWords.begin() + g_.height * words_,
                  glyphWords.begin() + static_cast<std::ptrdiff_t>(stackWords_), std::uint16_t{0});
        converted_ = true;
        return glyphWords.data();
    }

    const GlyphBitmap& g_;
    int words_;
    int bands_;
    std::size_t stackWords_;
    bool converted_ = false;
};

// The glyph in bands of 16 rows; false when it is too large to be one of the engine's.
bool blitGlyph(const GlyphBitmap& g, int rotation, Point pen) {
    if (!g.bits || g.width <= 0 || g.height <= 0) return true;
    if (g.width / 16 == 0) return true;
    GlyphBands bands(g);
    if (!bands.Fits()) return false;
    const Point corner = bandCorner(g, rotation);
    CanvasBlitStack(bands.Measures(), (g.height + kBandRows - 1) / kBandRows, g.width / 16, rotation,
                    pen.x + corner.x, pen.y + corner.y, 0, bands);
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
