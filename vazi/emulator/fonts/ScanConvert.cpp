// Filling an outline scan line by scan line from its edges, with integer steps and an error
// accumulator per edge, so every PC draws the same dots.
#include "vazi/emulator/fonts/FontInternal.h"

#include <algorithm>
#include <cstdlib>

namespace vazi::emu::fontdetail {

namespace {

std::uint8_t* at(std::uint16_t offset) {
    return GlyphArena().Base() + offset;
}

Edge load(std::uint16_t offset) {
    return LoadAt<Edge>(at(offset));
}

void store(std::uint16_t offset, const Edge& e) {
    StoreAt(at(offset), e);
}

std::uint16_t bucketHead(const RasterTarget& t, std::int32_t line) {
    return LoadAt<std::uint16_t>(t.buckets + 2 * line);
}

// Keeps the active list ordered by x, then xTop; an edge with equal keys goes after the others.
void insertActive(std::uint16_t& head, std::uint16_t offset) {
    Edge e = load(offset);
    std::uint16_t* link = &head;
    std::uint16_t previous = 0;
    std::uint16_t node = head;
    while (node != 0) {
        const Edge n = load(node);
        if (n.x > e.x || (n.x == e.x && n.xTop > e.xTop)) break;
        previous = node;
        node = n.nextActive;
    }
    e.nextActive = node;
    store(offset, e);
    if (previous == 0) {
        *link = offset;
    } else {
        Edge p = load(previous);
        p.nextActive = offset;
        store(previous, p);
    }
}

void setSpan(const RasterTarget& t, std::int32_t row, std::int32_t from, std::int32_t to) {
    const std::int32_t widthDots = t.rowBytes * 8;
    if (from < 0) from = 0;
    if (to > widthDots) to = widthDots;
    std::uint8_t* line = t.bits + static_cast<std::int64_t>(row) * t.rowBytes;
    for (std::int32_t x = from; x < to; ++x)
        line[x >> 3] = static_cast<std::uint8_t>(line[x >> 3] | (0x80 >> (x & 7)));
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
    std::uint16_t active = 0;
    for (std::int32_t s = 0; s < t.lines; ++s) {
        for (std::uint16_t e = bucketHead(t, s); e != 0; e = load(e).nextInBucket)
            insertActive(active, e);
        if (active != 0) {
            std::uint16_t previous = 0;
            for (std::uint16_t node = active; node != 0;) {
                const Edge e = load(node);
                if (e.yHigh == s) {
                    if (previous == 0) {
                        active = e.nextActive;
                    } else {
                        Edge p = load(previous);
                        p.nextActive = e.nextActive;
                        store(previous, p);
                    }
                } else {
                    previous = node;
                }
                node = e.nextActive;
            }
            const std::int32_t row = t.lines - 1 - s;
            for (std::uint16_t first = active; first != 0;) {
                const Edge a = load(first);
                if (a.nextActive == 0) break;
                const Edge b = load(a.nextActive);
                const std::int32_t from = a.x + (a.dx > 0 && a.acc != 0 ? 1 : 0);
                const std::int32_t to = b.x - (b.dx < 0 && b.acc != 0 ? 1 : 0);
                if (from < to) setSpan(t, row, from, to);
                first = b.nextActive;
            }
        }
        for (std::uint16_t node = active; node != 0;) {
            Edge e = load(node);
            if (e.dx != 0) {
                const std::int32_t acc = e.acc + std::abs(static_cast<std::int32_t>(e.dx));
                const std::int32_t move = acc / e.dy;
                e.x = static_cast<std::int16_t>(e.dx > 0 ? e.x + move : e.x - move);
                e.acc = static_cast<std::int16_t>(acc % e.dy);
                store(node, e);
            }
            node = e.nextActive;
        }
    }
}

} // namespace vazi::emu::fontdetail
