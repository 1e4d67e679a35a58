#include "vazi/emulator/raster/RasterOps.h"

#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <array>
#include <bit>

namespace vazi::emu {

namespace {

int rowLimit() {
    static const SystemVariableSlot imageLength("SYSILEN");
    const std::int32_t length = imageLength.Get();
    if (length == 0) return kCanvasHeight;
    return std::clamp(CurrentArea.index * AreaPitch() + length, 0, kCanvasHeight);
}

// The Canvas word that holds dot x, counted from the left edge also for dots left of it.
int wordOfDot(int x) {
    return x >= 0 ? x / 16 : -((-x + 15) / 16);
}

// ORs 16 dots (bit 15 leftmost) at dot x of row y; dots off the Canvas or at or below the
// row limit are dropped.
void orWord(std::uint16_t value, int x, int y, int limit) {
    if (value == 0 || y < 0 || y >= limit || y >= kCanvasHeight) return;
    const int word = wordOfDot(x);
    const int shift = x - word * 16;
    const std::uint32_t wide = static_cast<std::uint32_t>(value) << (16 - shift);
    const auto high = static_cast<std::uint16_t>(wide >> 16);
    const auto low = static_cast<std::uint16_t>(wide & 0xFFFF);
    if (word >= 0 && word < kCanvasWordsPerRow) TheCanvas.Word(y, word) |= high;
    if (word + 1 >= 0 && word + 1 < kCanvasWordsPerRow) TheCanvas.Word(y, word + 1) |= low;
}

// An image to OR into the Canvas: rows of `columns` words, each `stride` words after the one
// before, its first dot at dot x of row y, every row repeated vrep times.
struct Image {
    const std::uint16_t* words = nullptr;
    int stride = 0;
    int columns = 0;
    int rows = 0;
    int x = 0;
    int y = 0;
    int vrep = 1;
};

// Whether any dot of the image can land on the Canvas above bottom.
bool reachesCanvas(const Image& im, int bottom) {
    const long right = static_cast<long>(im.x) + 16L * im.columns;
    const long below = static_cast<long>(im.y) + static_cast<long>(im.rows) * im.vrep;
    return right > 0 && im.x < kCanvasWidth && below > 0 && im.y < bottom && im.columns > 0 && im.rows > 0;
}

// ORs the image word by word, each Canvas word taking the dots of at most two image words;
// dots off the Canvas or at or below bottom are dropped.
void orImage(const Image& im, int bottom) {
    bottom = std::min(bottom, kCanvasHeight);
    if (!reachesCanvas(im, bottom)) return;
    const int first = wordOfDot(im.x);
    const int shift = im.x - first * 16;
    // Canvas word first + c takes the high dots of image column c and the low dots of c - 1.
    const int begin = std::max(first, 0);
    const int end = std::min(first + im.columns + (shift != 0 ? 1 : 0), kCanvasWordsPerRow);
    if (begin >= end) return;
    // Image row i goes into the vrep rows from y + i x vrep; only rows on the Canvas are visited.
    const int top = std::max(im.y, 0);
    const int below = static_cast<int>(
        std::min<long>(static_cast<long>(im.y) + static_cast<long>(im.rows) * im.vrep, bottom));
    const int count = end - begin;
    std::array<std::uint16_t, kCanvasWordsPerRow> dots{};
    for (int i = (top - im.y) / im.vrep; im.y + i * im.vrep < below; ++i) {
        // The row's dots in the Canvas's words, made once for all the rows it goes into.
        const std::uint16_t* words = im.words + static_cast<std::ptrdiff_t>(i) * im.stride;
        std::uint16_t any = 0;
        if (shift == 0) {
            for (int k = begin; k < end; ++k)
                any |= dots[static_cast<std::size_t>(k - begin)] = words[k - first];
        } else {
            std::uint32_t before = begin > first ? words[begin - first - 1] : 0u;
            for (int k = begin; k < end; ++k) {
                const int c = k - first;
                const std::uint32_t here = c < im.columns ? words[c] : 0u;
                any |= dots[static_cast<std::size_t>(k - begin)] =
                    static_cast<std::uint16_t>((here >> shift) | (before << (16 - shift)));
                before = here;
            }
        }
        if (any == 0) continue;
        const int from = std::max(im.y + i * im.vrep, top);
        const int to = std::min(im.y + (i + 1) * im.vrep, below);
        for (int row = from; row < to; ++row) {
            std::uint16_t* target = &TheCanvas.Word(row, begin);
            for (int k = 0; k < count; ++k)
                target[k] |= dots[static_cast<std::size_t>(k)];
        }
    }
}

void widen(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    DrawnAreaBounds.minColumn = std::min(DrawnAreaBounds.minColumn, x0);
    DrawnAreaBounds.maxColumn = std::max(DrawnAreaBounds.maxColumn, x1);
    DrawnAreaBounds.minRow = std::min(DrawnAreaBounds.minRow, y0);
    DrawnAreaBounds.maxRow = std::max(DrawnAreaBounds.maxRow, y1);
}

// What every band of one drawing shares: the whole-print turn, the row limit, how the edges
// are kept and the area's offset.
struct Frame {
    bool turned = false;
    int limit = kCanvasHeight;
    bool clip = true;
    int areaOffset = 0;
};

Frame frameNow(int absolute) {
    Frame f;
    f.turned = !absolute && PrintTurned();
    f.limit = rowLimit();
    f.clip = NoOverflowMessages();
    f.areaOffset = CurrentArea.index * AreaPitch();
    return f;
}

// Where a band goes once the whole-print turn, the box and the edges are dealt with.
struct Placement {
    int rotation = 0; // after the whole-print turn
    int x = 0;        // the start of the first column's block
    int y = 0;
    int hmag = 1;
    int vrep = 1;   // Canvas rows a block row takes
    int factor = 1; // Canvas words a block row takes
    int bottom = kCanvasHeight;
};

struct Box {
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// The placement of a band and the box of the dots it uses, clipped at the edges; 0, or the
// error of the edge it lies beyond when the edges are not clipped.
int placeIn(const Frame& f, const BandMeasure& m, int columns, int hmag, int vmag, int rotation, int x, int y,
            int absolute, Placement& at, Box& box) {
    rotation &= 3;
    if (f.turned) {
        x = kCanvasWidth - x;
        y = kCanvasHeight - y;
        rotation = (rotation + 2) % 4;
    }
    const int h = m.rows;
    const int u = m.lastColumnDots;
    const bool sideways = rotation == 1 || rotation == 3;
    const int H = sideways ? vmag : hmag;
    const int V = sideways ? hmag : vmag;
    switch (rotation) {
    case 1:
        x -= 16;
        break;
    case 2:
        x -= 16 * hmag;
        y -= 16;
        break;
    case 3:
        y -= 16 * hmag;
        break;
    default:
        break;
    }
    y += f.areaOffset;
    const int C = columns;
    std::int32_t x0 = x, x1 = x, y0 = y, y1 = y;
    switch (rotation) {
    case 0:
        x1 = x + (C - 1) * 16 * H + u * H;
        y1 = y + h * V;
        break;
    case 1:
        x0 = absolute ? x : x + 16 - h * H;
        x1 = x + 16;
        y1 = y + (C - 1) * 16 * V + u * V;
        break;
    case 2:
        x0 = x - (C - 1) * 16 * H - u * H + 16 * hmag;
        x1 = absolute ? x + 16 : x;
        y0 = absolute ? y : y + 16 - h * V;
        y1 = y + 16;
        break;
    default:
        x1 = x + h * H;
        y0 = y - (C - 1) * 16 * V - u * V + 16 * hmag;
        y1 = y + 16 * hmag;
        break;
    }
    if (f.clip) {
        x0 = std::clamp(x0, 0, kCanvasWidth);
        x1 = std::clamp(x1, 0, kCanvasWidth);
        y0 = std::clamp(y0, 0, f.limit);
        y1 = std::clamp(y1, 0, f.limit);
    } else {
        const int error = x0 < 0              ? kErrorOffLeft
                          : y0 < 0            ? kErrorOffTop
                          : x1 > kCanvasWidth ? kErrorOffRight
                          : y1 > f.limit      ? kErrorOffBottom
                                              : 0;
        if (error) return error;
    }
    box = {x0, x1, y0, y1};
    at.rotation = rotation;
    at.x = x;
    at.y = y;
    at.hmag = hmag;
    at.vrep = std::max(V, 1);
    at.factor = std::clamp(H, 1, 4);
    at.bottom = std::min(f.limit, kCanvasHeight);
    return 0;
}

// The drawn-area bounds, the area's extents and the last rectangle take the box.
void record(const Box& box) {
    widen(box.x0, box.y0, box.x1, box.y1);
    AreaExtentsWiden(box.y1, box.y0);
    LastDrawnRect = {box.x0, box.x1, box.y0, box.y1};
}

// Where the image TurnBand makes of columns first to last - 1 of a placed band lies. Its
// blocks follow each other without a gap, as a magnification of 1 to 4 across lets them.
Image imageOf(const Placement& at, int first, int last, const std::uint16_t* words) {
    const int n = last - first;
    const int step = 16 * at.hmag;
    Image im;
    im.words = words;
    im.vrep = at.vrep;
    im.x = at.x;
    im.y = at.y;
    const bool sideways = at.rotation == 1 || at.rotation == 3;
    im.columns = sideways ? at.factor : n * at.factor;
    im.stride = im.columns;
    im.rows = sideways ? 16 * n : 16;
    switch (at.rotation) {
    case 0:
        im.x += step * first;
        break;
    case 1:
        im.y += step * first;
        break;
    case 2:
        im.x -= step * (last - 1);
        break;
    default:
        im.y -= step * (last - 1);
        break;
    }
    return im;
}

// Where the image TurnBandStack makes of a stack of bands lies, from the placement of its first
// band: in the turned frame band k lies k bands further down the stack's own direction.
Image stackImageOf(const Placement& first, int bands, int columns, const std::uint16_t* words) {
    Image im = imageOf(first, 0, columns, words);
    const int further = kBandRows * (bands - 1);
    switch (first.rotation) {
    case 0:
        im.rows = kBandRows * bands;
        break;
    case 1:
        im.x -= further;
        im.columns = im.stride = bands;
        break;
    case 2:
        im.y -= further;
        im.rows = kBandRows * bands;
        break;
    default:
        im.columns = im.stride = bands;
        break;
    }
    return im;
}

// Band k's part of that image, where band k alone is placed.
Image stackPartOf(const Placement& at, int k, int bands, int columns, const std::uint16_t* words) {
    Image im = imageOf(at, 0, columns, words);
    if (!words) return im;
    switch (at.rotation) {
    case 0:
        im.words += static_cast<std::ptrdiff_t>(k) * kBandRows * columns;
        break;
    case 1:
        im.words += bands - 1 - k;
        im.stride = bands;
        break;
    case 2:
        im.words += static_cast<std::ptrdiff_t>(bands - 1 - k) * kBandRows * columns;
        break;
    default:
        im.words += k;
        im.stride = bands;
        break;
    }
    return im;
}

// The old way, one column's block at a time, for a magnification across outside 1 to 4,
// where the blocks do not follow each other without a gap.
void blitByColumns(const std::uint16_t* band, int stride, int columns, const Placement& at) {
    std::array<std::uint16_t, 16 * 4> block{};
    std::array<std::uint16_t, kBandRows> column{};
    int px = at.x, py = at.y;
    for (int c = 0; c < columns; ++c) {
        std::uint16_t any = 0;
        for (int r = 0; r < kBandRows; ++r)
            any |= column[static_cast<std::size_t>(r)] = band[r * stride + c];
        if (any != 0) {
            RotateWordBlock16(column.data(), block.data(), 1, 4, at.rotation);
            WidenBits(block.data(), 4, at.factor);
            for (int k = 0; k < at.factor; ++k)
                orImage(Image{block.data() + k, 4, 1, kBandRows, px + 16 * k, py, at.vrep}, at.bottom);
        }
        switch (at.rotation) {
        case 0:
            px += 16 * at.hmag;
            break;
        case 1:
            py += 16 * at.hmag;
            break;
        case 2:
            px -= 16 * at.hmag;
            break;
        default:
            py -= 16 * at.hmag;
            break;
        }
    }
}

} // namespace

BandMeasure MeasureBand(const std::uint16_t* band, int stride, int columns) {
    BandMeasure m;
    if (!band || columns <= 0) return m;
    // rows: down to the last that holds a dot; lastColumnDots: the dots of the last column in use.
    std::uint16_t last = 0;
    for (int r = 0; r < kBandRows; ++r)
        last |= band[r * stride + columns - 1];
    for (int r = kBandRows - 1; r >= 0 && m.rows == 0; --r) {
        const std::uint16_t* row = band + r * stride;
        if (std::any_of(row, row + columns, [](std::uint16_t w) { return w != 0; })) m.rows = r + 1;
    }
    m.lastColumnDots = last ? 16 - std::countr_zero(last) : 0;
    return m;
}

std::size_t TurnedBandWords(int columns, int factor) {
    return static_cast<std::size_t>(kBandRows) * static_cast<std::size_t>(columns) *
           static_cast<std::size_t>(std::clamp(factor, 1, 4));
}

void TurnBand(const std::uint16_t* band, int stride, int columns, int factor, int rotation,
              std::uint16_t* image) {
    rotation &= 3;
    factor = std::clamp(factor, 1, 4);
    if (rotation == 0 && factor == 1) {
        for (int r = 0; r < kBandRows; ++r)
            std::copy_n(band + r * stride, columns, image + r * columns);
        return;
    }
    std::fill_n(image, TurnedBandWords(columns, factor), std::uint16_t{0});
    const bool sideways = rotation == 1 || rotation == 3;
    const int rowWords = sideways ? factor : columns * factor;
    std::array<std::uint16_t, 16 * 4> block{};
    std::array<std::uint16_t, kBandRows> column{};
    for (int c = 0; c < columns; ++c) {
        std::uint16_t any = 0;
        for (int r = 0; r < kBandRows; ++r)
            any |= column[static_cast<std::size_t>(r)] = band[r * stride + c];
        if (any == 0) continue;
        RotateWordBlock16(column.data(), block.data(), 1, 4, rotation);
        WidenBits(block.data(), 4, factor);
        // The block's place in the image: across for rotations 0 and 2, down for 1 and 3; the
        // half and the counter-clockwise turn take the columns from the last.
        const int slot = rotation >= 2 ? columns - 1 - c : c;
        for (int r = 0; r < kBandRows; ++r) {
            const int row = sideways ? slot * kBandRows + r : r;
            const int word = sideways ? 0 : slot * factor;
            std::copy_n(block.data() + r * 4, factor, image + row * rowWords + word);
        }
    }
}

void CanvasBlit(const std::uint16_t* band, int stride, int columns, int hmag, int vmag, int rotation, int x,
                int y, int absolute) {
    if (!band || columns <= 0 || stride <= 0) return;
    columns = std::min(columns, stride);
    const BandMeasure m = MeasureBand(band, stride, columns);
    KeepAliveHook();
    Placement at;
    Box box;
    if (const int error =
            placeIn(frameNow(absolute), m, columns, hmag, vmag, rotation, x, y, absolute, at, box)) {
        SetPrinterError(error);
        return;
    }
    record(box);
    if (at.rotation == 0 && hmag == 1) {
        Image im = imageOf(at, 0, columns, band);
        im.stride = stride;
        orImage(im, at.bottom);
        return;
    }
    if (hmag < 1 || hmag > 4) {
        blitByColumns(band, stride, columns, at);
        return;
    }
    // Turned a piece of columns at a time into whole rows of words, each piece that can reach
    // the Canvas.
    constexpr int kPiece = 64;
    static std::array<std::uint16_t, kBandRows * kPiece * 4> turned;
    for (int first = 0; first < columns; first += kPiece) {
        const int last = std::min(columns, first + kPiece);
        const Image im = imageOf(at, first, last, turned.data());
        if (!reachesCanvas(im, at.bottom)) continue;
        TurnBand(band + first, stride, last - first, at.factor, at.rotation, turned.data());
        orImage(im, at.bottom);
    }
}

void CanvasBlitStack(const BandMeasure* measures, int bands, int columns, int rotation, int x, int y,
                     int absolute, TurnedStackSource& source) {
    if (!measures || bands <= 0 || columns <= 0) return;
    rotation &= 3;
    // Band k is given 16 k rows further down the stack, which runs down its own turned frame.
    const int dx = rotation == 1 ? -kBandRows : rotation == 3 ? kBandRows : 0;
    const int dy = rotation == 0 ? kBandRows : rotation == 2 ? -kBandRows : 0;
    const Frame f = frameNow(absolute);
    // Each band's box widens the bounds as its own blit would; min and max over all of them
    // leave the same bounds as one blit after the other.
    Placement first;
    Box all{}, last{};
    int placed = 0;
    for (int k = 0; k < bands; ++k) {
        KeepAliveHook();
        Placement at;
        Box box;
        if (const int error =
                placeIn(f, measures[k], columns, 1, 1, rotation, x + dx * k, y + dy * k, absolute, at, box)) {
            SetPrinterError(error);
            continue;
        }
        if (placed++ == 0) {
            first = at;
            all = box;
        }
        all = {std::min(all.x0, box.x0), std::max(all.x1, box.x1), std::min(all.y0, box.y0),
               std::max(all.y1, box.y1)};
        last = box;
    }
    if (placed == 0) return;
    widen(all.x0, all.y0, all.x1, all.y1);
    AreaExtentsWiden(all.y1, all.y0);
    LastDrawnRect = {last.x0, last.x1, last.y0, last.y1};
    if (placed == bands) {
        // In the turned frame every band lies one band further than the one before, so the
        // stack turned as a whole goes in at once.
        const Image im = stackImageOf(first, bands, columns, nullptr);
        if (!reachesCanvas(im, first.bottom)) return;
        orImage(stackImageOf(first, bands, columns, source.Turned(first.rotation)), first.bottom);
        return;
    }
    // Some bands were refused: the others go in one at a time, each from its part of the stack.
    const std::uint16_t* turned = nullptr;
    for (int k = 0; k < bands; ++k) {
        Placement at;
        Box box;
        if (placeIn(f, measures[k], columns, 1, 1, rotation, x + dx * k, y + dy * k, absolute, at, box) != 0)
            continue;
        Image part = stackPartOf(at, k, bands, columns, nullptr);
        if (!reachesCanvas(part, at.bottom)) continue;
        if (!turned) turned = source.Turned(at.rotation);
        orImage(stackPartOf(at, k, bands, columns, turned), at.bottom);
    }
}

std::size_t TurnedStackWords(int columns, int bands) {
    return static_cast<std::size_t>(kBandRows) * static_cast<std::size_t>(columns) *
           static_cast<std::size_t>(bands);
}

void TurnBandStack(const std::uint16_t* rows, int stride, int columns, int bands, int rotation,
                   std::uint16_t* image) {
    rotation &= 3;
    if (rotation == 0) {
        for (int r = 0; r < kBandRows * bands; ++r)
            std::copy_n(rows + static_cast<std::ptrdiff_t>(r) * stride, columns, image + r * columns);
        return;
    }
    std::fill_n(image, TurnedStackWords(columns, bands), std::uint16_t{0});
    for (int k = 0; k < bands; ++k)
        for (int c = 0; c < columns; ++c) {
            const std::uint16_t* block = rows + static_cast<std::ptrdiff_t>(k) * kBandRows * stride + c;
            std::uint16_t any = 0;
            for (int r = 0; r < kBandRows; ++r)
                any |= block[r * stride];
            if (any == 0) continue;
            // A half turn takes the bands and the columns from the last; a quarter turn puts the
            // columns down and the bands across, from the last band clockwise.
            std::uint16_t* target = image;
            int targetStride = columns;
            switch (rotation) {
            case 1:
                target += (c * kBandRows) * bands + (bands - 1 - k);
                targetStride = bands;
                break;
            case 2:
                target += ((bands - 1 - k) * kBandRows) * columns + (columns - 1 - c);
                break;
            default:
                target += ((columns - 1 - c) * kBandRows) * bands + k;
                targetStride = bands;
                break;
            }
            RotateWordBlock16(block, target, stride, targetStride, rotation);
        }
}

void CanvasDrawBytes(const std::uint8_t* bytes, std::size_t n, int x, int y) {
    if (!bytes || y < 0 || y >= kCanvasHeight) return;
    for (std::size_t i = 0; i < n; i += 2) {
        const std::uint16_t value =
            static_cast<std::uint16_t>(bytes[i] << 8 | (i + 1 < n ? bytes[i + 1] : 0));
        const long dot = static_cast<long>(x) + static_cast<long>(i) * 8;
        if (dot >= kCanvasWidth) break;
        orWord(value, static_cast<int>(dot), y, kCanvasHeight);
    }
}
void CanvasClearRect(int x0, int y0, int x1, int y1) {
    int height = y1 - y0;
    if (PrintTurned()) {
        const int nx0 = kCanvasWidth - x1;
        const int nx1 = kCanvasWidth - x0;
        x0 = nx0;
        x1 = nx1;
        y0 = kCanvasHeight - y1;
    }
    y0 += CurrentArea.index * AreaPitch();
    x0 = std::max(x0, 0);
    x1 = std::min(x1, kCanvasWidth);
    for (int y = std::max(y0, 0); y < std::min(y0 + height, kCanvasHeight); ++y)
        for (int x = x0; x < x1; ++x)
            TheCanvas.Word(y, x / 16) &= static_cast<std::uint16_t>(~(0x8000u >> (x % 16)));
}

} // namespace vazi::emu
