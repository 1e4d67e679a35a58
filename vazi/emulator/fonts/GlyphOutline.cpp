// Outline glyphs: character to glyph through the format-4 map, decoding simple and composite
// glyphs, flattening their quadratic curves into edges and filling them.
#include "vazi/emulator/fonts/FontInternal.h"

#include <algorithm>

namespace vazi::emu::fontdetail {

namespace {

constexpr int kMaxContours = 100;
constexpr int kMaxNesting = 8;
constexpr std::uint16_t kSymbolPage = 0xF000;
// Far beyond any real glyph; keeps malformed coordinates from overflowing the arithmetic.
constexpr std::int32_t kCoordinateLimit = 1 << 22;

enum ComponentFlag : std::uint16_t {
    kArgsAreWords = 0x0001,
    kArgsAreOffsets = 0x0002,
    kScale = 0x0008,
    kMoreComponents = 0x0020,
    kXYScale = 0x0040,
    kTwoByTwo = 0x0080,
};

struct Transform {
    bool active = false;
    bool matrix = false;
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

// The glyph being drawn: its origin and divisors bring every point into dots.
struct Outline {
    RasterTarget target;
    std::int32_t xMin = 0;
    std::int32_t yMin = 0;
    std::int32_t divisorX = 1;
    std::int32_t divisorY = 1;
    std::int32_t dotX = 0;
    std::int32_t dotY = 0;
    bool full = false;
};

std::int32_t clampCoordinate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

void moveTo(Outline& o, std::int32_t x, std::int32_t y) {
    o.dotX = (x - o.xMin) / o.divisorX;
    o.dotY = (y - o.yMin) / o.divisorY;
}

void lineTo(Outline& o, std::int32_t x, std::int32_t y) {
    const std::int32_t px = (x - o.xMin) / o.divisorX;
    const std::int32_t py = (y - o.yMin) / o.divisorY;
    if (py != o.dotY && !AddEdge(o.target, o.dotX, o.dotY, px, py)) o.full = true;
    o.dotX = px;
    o.dotY = py;
}

std::int32_t curvePoint(std::int32_t start, std::int32_t control, std::int32_t end, float t) {
    const float a = static_cast<float>(start + end - 2 * control);
    const float b = static_cast<float>(2 * control - 2 * start);
    return start + static_cast<std::int32_t>(t * (t * a + b));
}

struct Point {
    std::int32_t x;
    std::int32_t y;
};

Point midpoint(Point p, Point q) {
    return {(p.x + q.x) >> 1, (p.y + q.y) >> 1};
}

void curve(Outline& o, Point start, Point control, Point end) {
    moveTo(o, start.x, start.y);
    for (int k = 1; k < 8; ++k) {
        const float t = static_cast<float>(k) / 8.0f;
        lineTo(o, curvePoint(start.x, control.x, end.x, t), curvePoint(start.y, control.y, end.y, t));
    }
    lineTo(o, end.x, end.y);
}

// Walks one contour with wrap-around, turning off-curve points into quadratic curves.
void walkContour(Outline& o, const std::uint8_t* points, const std::uint8_t* flags, std::int32_t first,
                 std::int32_t last) {
    const auto point = [&](std::int32_t i) { return LoadAt<Point>(points + 8 * i); };
    const auto onCurve = [&](std::int32_t i) { return (flags[i] & 1) != 0; };
    for (std::int32_t i = first; i <= last && !o.full; ++i) {
        const std::int32_t prev = i == first ? last : i - 1;
        const std::int32_t next = i == last ? first : i + 1;
        const Point p = point(i);
        if (!onCurve(i)) {
            const Point start = onCurve(prev) ? point(prev) : midpoint(point(prev), p);
            const Point end = onCurve(next) ? point(next) : midpoint(p, point(next));
            curve(o, start, p, end);
        } else if (onCurve(next)) {
            moveTo(o, p.x, p.y);
            const Point q = point(next);
            lineTo(o, q.x, q.y);
        }
    }
}

bool readCoordinates(FontReader& r, const std::uint8_t* flags, std::uint8_t* points, std::int32_t count,
                     int axis) {
    const std::uint8_t shortBit = axis == 0 ? 0x02 : 0x04;
    const std::uint8_t sameBit = axis == 0 ? 0x10 : 0x20;
    std::int64_t value = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (flags[i] & shortBit) {
            std::uint8_t delta = 0;
            if (!r.U8(delta)) return false;
            value += (flags[i] & sameBit) ? delta : -static_cast<std::int64_t>(delta);
        } else if (!(flags[i] & sameBit)) {
            std::int16_t delta = 0;
            if (!r.S16(delta)) return false;
            value += delta;
        }
        value = clampCoordinate(value);
        StoreAt<std::int32_t>(points + 8 * i + 4 * axis, static_cast<std::int32_t>(value));
    }
    return true;
}

int decodeSimple(Outline& o, FontReader& r, std::int32_t contours, const Transform& tf) {
    BumpArena& arena = GlyphArena();
    std::uint8_t* ends = arena.Allocate(2ull * contours);
    if (!ends) return kGlyphArenaFull;
    std::int32_t previous = -1;
    for (std::int32_t i = 0; i < contours; ++i) {
        std::uint16_t end = 0;
        if (!r.U16(end) || end <= previous) return kGlyphMalformed;
        StoreAt<std::uint16_t>(ends + 2 * i, end);
        previous = end;
    }
    const std::int32_t count = previous + 1;
    std::uint16_t instructions = 0;
    if (!r.U16(instructions) || !r.Seek(r.Tell() + instructions)) return kGlyphMalformed;
    std::uint8_t* flags = arena.Allocate(static_cast<std::uint64_t>(count));
    std::uint8_t* points = flags ? arena.Allocate(8ull * count) : nullptr;
    if (!points) return kGlyphArenaFull;
    for (std::int32_t i = 0; i < count;) {
        std::uint8_t flag = 0;
        if (!r.U8(flag)) return kGlyphMalformed;
        flags[i++] = flag;
        if (flag & 0x08) {
            std::uint8_t repeat = 0;
            if (!r.U8(repeat)) return kGlyphMalformed;
            for (int k = 0; k < repeat && i < count; ++k)
                flags[i++] = flag;
        }
    }
    if (!readCoordinates(r, flags, points, count, 0) || !readCoordinates(r, flags, points, count, 1))
        return kGlyphMalformed;
    if (tf.active) {
        for (std::int32_t i = 0; i < count; ++i) {
            Point p = LoadAt<Point>(points + 8 * i);
            Point q;
            if (tf.matrix) {
                const float x = static_cast<float>(p.x);
                const float y = static_cast<float>(p.y);
                q.x = clampCoordinate(
                    static_cast<std::int64_t>(tf.a * x + tf.c * y + static_cast<float>(tf.dx)));
                q.y = clampCoordinate(
                    static_cast<std::int64_t>(tf.b * x + tf.d * y + static_cast<float>(tf.dy)));
            } else {
                q.x = clampCoordinate(static_cast<std::int64_t>(p.x) + tf.dx);
                q.y = clampCoordinate(static_cast<std::int64_t>(p.y) + tf.dy);
            }
            StoreAt(points + 8 * i, q);
        }
    }
    std::int32_t first = 0;
    for (std::int32_t i = 0; i < contours && !o.full; ++i) {
        const std::int32_t last = LoadAt<std::uint16_t>(ends + 2 * i);
        walkContour(o, points, flags, first, last);
        first = last + 1;
    }
    return o.full ? kGlyphArenaFull : 0;
}

float f2dot14(std::int16_t v) {
    return static_cast<float>(v) / 16384.0f;
}

int decodeGlyph(Outline& o, FontReader& r, std::uint32_t glyph, const Transform& tf, int depth);

int decodeComposite(Outline& o, FontReader& r, std::uint32_t glyph, int depth) {
    std::uint16_t flags = 0;
    do {
        std::uint16_t component = 0;
        std::int16_t arg1 = 0;
        std::int16_t arg2 = 0;
        if (!r.U16(flags) || !r.U16(component)) return kGlyphMalformed;
        if (flags & kArgsAreWords) {
            if (!r.S16(arg1) || !r.S16(arg2)) return kGlyphMalformed;
        } else {
            std::uint8_t b1 = 0;
            std::uint8_t b2 = 0;
            if (!r.U8(b1) || !r.U8(b2)) return kGlyphMalformed;
            arg1 = static_cast<std::int8_t>(b1);
            arg2 = static_cast<std::int8_t>(b2);
        }
        Transform tf;
        tf.active = true;
        // Point matching is not supported: such components are placed at offset 0.
        if (flags & kArgsAreOffsets) {
            tf.dx = arg1;
            tf.dy = arg2;
        }
        std::int16_t m[4] = {};
        if (flags & kScale) {
            if (!r.S16(m[0])) return kGlyphMalformed;
            tf.a = tf.d = f2dot14(m[0]);
            tf.matrix = true;
        } else if (flags & kXYScale) {
            if (!r.S16(m[0]) || !r.S16(m[3])) return kGlyphMalformed;
            tf.a = f2dot14(m[0]);
            tf.d = f2dot14(m[3]);
            tf.matrix = true;
        } else if (flags & kTwoByTwo) {
            for (std::int16_t& v : m)
                if (!r.S16(v)) return kGlyphMalformed;
            tf.a = f2dot14(m[0]);
            tf.b = f2dot14(m[1]);
            tf.c = f2dot14(m[2]);
            tf.d = f2dot14(m[3]);
            tf.matrix = true;
        }
        const std::int64_t after = r.Tell();
        // A component naming its own glyph, a glyph past the font's end or nesting beyond eight
        // levels (which also ends any loop of composites) refuses the glyph.
        if (component == glyph || component >= current.tables.numGlyphs || depth >= kMaxNesting)
            return kGlyphMalformed;
        if (const int result = decodeGlyph(o, r, component, tf, depth + 1)) return result;
        if (!r.Seek(after)) return kGlyphMalformed;
    } while (flags & kMoreComponents);
    return 0;
}

int decodeGlyph(Outline& o, FontReader& r, std::uint32_t glyph, const Transform& tf, int depth) {
    const std::uint32_t position = GlyphPosition(glyph);
    const std::uint32_t next = GlyphPosition(glyph + 1);
    // An empty component has nothing to add.
    if (depth > 0 && position == next) return 0;
    // A glyph is read from its own data only, never from its neighbour's.
    if (next < position) return kGlyphMalformed;
    const std::int64_t outer = r.Limit(next);
    std::int16_t contours = 0;
    int result = 0;
    if (!r.Seek(position) || !r.S16(contours) || !r.Seek(position + 10ll))
        result = kGlyphMalformed;
    else if (contours == 0)
        result = kGlyphNoContours;
    else if (contours > kMaxContours)
        result = kGlyphTooManyContours;
    else if (contours < 0)
        result = decodeComposite(o, r, glyph, depth);
    else
        result = decodeSimple(o, r, contours, tf);
    r.Limit(outer);
    return result;
}

} // namespace

std::uint32_t GlyphPosition(std::uint32_t glyph) {
    return LoadAt<std::uint32_t>(current.tables.glyphPositions + 4ull * glyph);
}

std::uint16_t GlyphAdvance(std::uint32_t glyph) {
    return LoadAt<std::uint16_t>(current.tables.advances + 2ull * glyph);
}

std::uint16_t GlyphForCode(std::uint32_t code) {
    const FontTables& t = current.tables;
    std::uint32_t c = code;
    if (t.unicode == 0) c += kSymbolPage;
    c = CodePageToUnicode(c);
    const auto word = [&](std::uint32_t i) { return LoadAt<std::uint16_t>(t.characterMap + 2ull * i); };
    const std::uint32_t segments = word(0) / 2u;
    const std::uint32_t ends = 4;
    const std::uint32_t starts = ends + segments + 1;
    const std::uint32_t deltas = starts + segments;
    const std::uint32_t rangeOffsets = deltas + segments;
    std::uint32_t glyph = 0;
    for (std::uint32_t i = 0; i < segments; ++i) {
        if (word(ends + i) < c) continue;
        const std::uint32_t start = word(starts + i);
        if (c < start) break;
        const std::uint32_t delta = word(deltas + i);
        const std::uint32_t rangeOffset = word(rangeOffsets + i);
        if (rangeOffset == 0) {
            glyph = (c + delta) & 0xFFFF;
        } else {
            const std::uint32_t index = rangeOffsets + i + rangeOffset / 2 + (c - start);
            // An index past the map's end is unmapped.
            const std::uint32_t stored = index < t.characterMapWords ? word(index) : 0;
            if (stored != 0) glyph = (stored + delta) & 0xFFFF;
        }
        break;
    }
    return static_cast<std::uint16_t>(glyph < t.numGlyphs ? glyph : 0);
}

int OutlineGlyph(int code, GlyphBitmap& glyph) {
    glyph = GlyphBitmap{};
    const std::uint32_t g = GlyphForCode(static_cast<std::uint32_t>(code));
    const std::int32_t advance = GlyphAdvance(g) / current.divisorX;
    if (GlyphPosition(g) == GlyphPosition(g + 1)) {
        glyph.advance = advance;
        return 0;
    }
    FontReader r(current.handle, current.dataOffset, current.fileLength);
    std::int16_t box[4] = {};
    if (!r.Seek(GlyphPosition(g) + 2ll)) return kGlyphMalformed;
    for (std::int16_t& v : box)
        if (!r.S16(v)) return kGlyphMalformed;
    Outline o;
    o.xMin = box[0];
    o.yMin = box[1];
    o.divisorX = current.divisorX;
    o.divisorY = current.divisorY;
    const std::int32_t w = (box[2] - box[0]) / o.divisorX;
    const std::int32_t h = (box[3] - box[1]) / o.divisorY;
    if (w < 0 || h < 0) return kGlyphMalformed;
    const std::int32_t width = (w + 1 + 15) / 16 * 16;
    const std::int64_t rows = (h + 1 + 15) / 16 * 16;
    o.target.rowBytes = width / 8;
    o.target.lines = h;
    o.target.bits = GlyphArena().AllocateCleared(static_cast<std::uint64_t>(o.target.rowBytes) * rows);
    if (!o.target.bits) return kGlyphArenaFull;
    o.target.buckets = GlyphArena().AllocateCleared(2ull * (h + 1));
    if (!o.target.buckets) return kGlyphArenaFull;
    if (const int result = decodeGlyph(o, r, g, Transform{}, 0)) return result;
    ScanConvert(o.target);
    glyph.width = width;
    glyph.height = h + 1;
    glyph.xOffset = box[0] / o.divisorX;
    glyph.yOffset = box[1] / o.divisorY;
    glyph.advance = advance;
    glyph.bits = o.target.bits;
    return 0;
}

} // namespace vazi::emu::fontdetail
