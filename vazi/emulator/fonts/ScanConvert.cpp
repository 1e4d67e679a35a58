// Filling an outline scan line by scan line from its edges, with integer steps and an error
// accumulator per edge, so every PC draws the same dots.
#include "vazi/emulator/fonts/FontInternal.h"

#include <algorithm>
#include <cstdlib>

namespace vazi::emu::fontdetail {

namespace {

// Edges are addressed by their offset in the glyph arena, whose memory never moves: the
// conversion asks for its start once, not at every step of an edge.
struct EdgeMemory {
    std::uint8_t* base = GlyphArena().Base();
    Edge load(std::uint16_t offset) const { return LoadAt<Edge>(base + offset); }
    void store(std::uint16_t offset, const Edge& e) const { StoreAt(base + offset, e); }
};

std::uint16_t bucketHead(const RasterTarget& t, std::int32_t line) {
    return LoadAt<std::uint16_t>(t.buckets + 2 * line);
}

// Keeps the active list ordered by x, then xTop; an edge with equal keys goes after the others.
void insertActive(const EdgeMemory& m, std::uint16_t& head, std::uint16_t offset) {
    Edge e = m.load(offset);
    std::uint16_t* link = &head;
    std::uint16_t previous = 0;
    std::uint16_t node = head;
    while (node != 0) {
        const Edge n = m.load(node);
        if (n.x > e.x || (n.x == e.x && n.xTop > e.xTop)) break;
        previous = node;
        node = n.nextActive;
    }
    e.nextActive = node;
    m.store(offset, e);
    if (previous == 0) {
        *link = offset;
    } else {
        Edge p = m.load(previous);
        p.nextActive = offset;
        m.store(previous, p);
    }
}

// Sets the dots from up to but not including to, a byte at a time.
void setSpan(const RasterTarget& t, std::int32_t row, std::int32_t from, std::int32_t to) {
    const std::int32_t widthDots = t.rowBytes * 8;
    if (from < 0) from = 0;
    if (to > widthDots) to = widthDots;
    if (from >= to) return;
    std::uint8_t* line = t.bits + static_cast<std::int64_t>(row) * t.rowBytes;
    const std::int32_t first = from >> 3;
    const std::int32_t last = (to - 1) >> 3;
    const auto head = static_cast<std::uint8_t>(0xFFu >> (from & 7));
    const auto tail = static_cast<std::uint8_t>(0xFFu << (7 - ((to - 1) & 7)));
    if (first == last) {
        line[first] = static_cast<std::uint8_t>(line[first] | (head & tail));
        return;
    }
    line[first] = static_cast<std::uint8_t>(line[first] | head);
    std::fill(line + first + 1, line + last, std::uint8_t{0xFF});
    line[last] = static_cast<std::uint8_t>(line[last] | tail);
}

} // namespace

bool AddEdge(const RasterTarget& t, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    if (y0 == y1) return true;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Only malformed outlines reach outside the bitmap; what lies outside is cut away.
    if (y1 <= 0 || y0 >= t.lines) return true;
    x0 = std::clamp(x0, -kDotLimit, kDotLimit);
    x1 = std::clamp(x1, -kDotLimit, kDotLimit);
    y0 = std::max(y0, -kDotLimit);
    y1 = std::min(y1, kDotLimit);
    const std::int32_t dx = x1 - x0;
    const std::int32_t dy = y1 - y0;
    std::int32_t x = x0;
    std::int32_t acc = 0;
    std::int32_t bucket = y0;
    if (y0 < 0) {
        // Steps the edge to scan line 0 exactly as the scan conversion would have.
        const std::int64_t total = static_cast<std::int64_t>(-y0) * std::abs(dx);
        const auto move = static_cast<std::int32_t>(total / dy);
        x = dx > 0 ? x + move : x - move;
        acc = static_cast<std::int32_t>(total % dy);
        bucket = 0;
    }
    std::uint8_t* p = GlyphArena().Allocate(sizeof(Edge));
    if (!p) return false;
    const auto offset = static_cast<std::uint16_t>(p - GlyphArena().Base());
    Edge e;
    e.x = static_cast<std::int16_t>(x);
    e.xTop = static_cast<std::int16_t>(x1);
    e.yLow = static_cast<std::int16_t>(y0);
    e.yHigh = static_cast<std::int16_t>(y1);
    // An edge cut at scan line 0 keeps its own slope.
    e.dx = static_cast<std::int16_t>(dx);
    e.dy = static_cast<std::int16_t>(dy);
    e.acc = static_cast<std::int16_t>(acc);
    e.nextInBucket = bucketHead(t, bucket);
    StoreAt(p, e);
    StoreAt<std::uint16_t>(t.buckets + 2 * bucket, offset);
    return true;
}

void ScanConvert(const RasterTarget& t) {
    const EdgeMemory m;
    std::uint16_t active = 0;
    for (std::int32_t s = 0; s < t.lines; ++s) {
        for (std::uint16_t e = bucketHead(t, s); e != 0; e = m.load(e).nextInBucket)
            insertActive(m, active, e);
        if (active != 0) {
            std::uint16_t previous = 0;
            for (std::uint16_t node = active; node != 0;) {
                const Edge e = m.load(node);
                if (e.yHigh == s) {
                    if (previous == 0) {
                        active = e.nextActive;
                    } else {
                        Edge p = m.load(previous);
                        p.nextActive = e.nextActive;
                        m.store(previous, p);
                    }
                } else {
                    previous = node;
                }
                node = e.nextActive;
            }
            const std::int32_t row = t.lines - 1 - s;
            for (std::uint16_t first = active; first != 0;) {
                const Edge a = m.load(first);
                if (a.nextActive == 0) break;
                const Edge b = m.load(a.nextActive);
                const std::int32_t from = a.x + (a.dx > 0 && a.acc != 0 ? 1 : 0);
                const std::int32_t to = b.x - (b.dx < 0 && b.acc != 0 ? 1 : 0);
                if (from < to) setSpan(t, row, from, to);
                first = b.nextActive;
            }
        }
        for (std::uint16_t node = active; node != 0;) {
            Edge e = m.load(node);
            if (e.dx != 0) {
                std::int32_t acc = e.acc + std::abs(static_cast<std::int32_t>(e.dx));
                std::int32_t move = 0;
                // A steep edge moves at most one dot a line: no division for it.
                if (acc >= 2 * e.dy) {
                    move = acc / e.dy;
                    acc %= e.dy;
                } else if (acc >= e.dy) {
                    move = 1;
                    acc -= e.dy;
                }
                e.x = static_cast<std::int16_t>(e.dx > 0 ? e.x + move : e.x - move);
                e.acc = static_cast<std::int16_t>(acc);
                m.store(node, e);
            }
            node = e.nextActive;
        }
    }
}

} // namespace vazi::emu::fontdetail
