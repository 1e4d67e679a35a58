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

// ORs 16 dots (bit 15 leftmost) at dot x of row y; dots off the Canvas or at or below the
// row limit are dropped.
void orWord(std::uint16_t value, int x, int y, int limit) {
    if (value == 0 || y < 0 || y >= limit || y >= kCanvasHeight) return;
    const int word = x >= 0 ? x / 16 : -((-x + 15) / 16);
    const int shift = x - word * 16;
    const std::uint32_t wide = static_cast<std::uint32_t>(value) << (16 - shift);
    const auto high = static_cast<std::uint16_t>(wide >> 16);
    const auto low = static_cast<std::uint16_t>(wide & 0xFFFF);
    if (word >= 0 && word < kCanvasWordsPerRow) TheCanvas.Word(y, word) |= high;
    if (word + 1 >= 0 && word + 1 < kCanvasWordsPerRow) TheCanvas.Word(y, word + 1) |= low;
}

// ORs the 16 words words[0], words[step], ... as 16 dots each at dot x of rows y, y + vmag, ...,
// every row repeated vmag times; the same dots orWord would set one by one.
void orColumn(const std::uint16_t* words, int step, int x, int y, int vmag, int limit) {
    const int word = x >= 0 ? x / 16 : -((-x + 15) / 16);
    const int shift = x - word * 16;
    const bool left = word >= 0 && word < kCanvasWordsPerRow;
    const bool right = shift != 0 && word + 1 >= 0 && word + 1 < kCanvasWordsPerRow;
    if (!left && !right) return;
    const int bottom = std::min(limit, kCanvasHeight);
    for (int r = 0; r < kBandRows; ++r) {
        const std::uint16_t value = words[r * step];
        if (value == 0) continue;
        for (int v = 0; v < vmag; ++v) {
            const int row = y + r * vmag + v;
            if (row < 0 || row >= bottom) continue;
            std::uint16_t* target = &TheCanvas.Word(row, 0);
            if (left) target[word] |= static_cast<std::uint16_t>(value >> shift);
            if (right) target[word + 1] |= static_cast<std::uint16_t>(value << (16 - shift));
        }
    }
}

// The band at rotation 0 without magnification across: each row's words shifted into place at
// once, every row repeated vmag times; the same dots orWord would set one by one.
void orUprightBand(const std::uint16_t* band, int stride, int columns, int x, int y, int vmag, int limit) {
    const int first = x >= 0 ? x / 16 : -((-x + 15) / 16);
    const int shift = x - first * 16;
    const int bottom = std::min(limit, kCanvasHeight);
    for (int r = 0; r < kBandRows; ++r) {
        const std::uint16_t* words = band + r * stride;
        for (int v = 0; v < vmag; ++v) {
            const int row = y + r * vmag + v;
            if (row < 0) continue;
            if (row >= bottom) return;
            std::uint16_t* target = &TheCanvas.Word(row, 0);
            for (int c = 0; c < columns; ++c) {
                const std::uint16_t value = words[c];
                if (value == 0) continue;
                const int word = first + c;
                if (word >= 0 && word < kCanvasWordsPerRow)
                    target[word] |= static_cast<std::uint16_t>(value >> shift);
                if (shift != 0 && word + 1 >= 0 && word + 1 < kCanvasWordsPerRow)
                    target[word + 1] |= static_cast<std::uint16_t>(value << (16 - shift));
            }
        }
    }
}

void widen(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    DrawnAreaBounds.minColumn = std::min(DrawnAreaBounds.minColumn, x0);
    DrawnAreaBounds.maxColumn = std::max(DrawnAreaBounds.maxColumn, x1);
    DrawnAreaBounds.minRow = std::min(DrawnAreaBounds.minRow, y0);
    DrawnAreaBounds.maxRow = std::max(DrawnAreaBounds.maxRow, y1);
}

} // namespace

void CanvasBlit(const std::uint16_t* band, int stride, int columns, int hmag, int vmag, int rotation, int x,
                int y, int absolute) {
    if (!band || columns <= 0 || stride <= 0) return;
    columns = std::min(columns, stride);
    rotation &= 3;
    if (!absolute && PrintTurned()) {
        x = kCanvasWidth - x;
        y = kCanvasHeight - y;
        rotation = (rotation + 2) % 4;
    }
    // h: the rows down to the last that holds a dot; u: the dots of the last column in use.
    std::uint16_t last = 0;
    for (int r = 0; r < kBandRows; ++r)
        last |= band[r * stride + columns - 1];
    int h = 0;
    for (int r = kBandRows - 1; r >= 0 && h == 0; --r) {
        const std::uint16_t* row = band + r * stride;
        if (std::any_of(row, row + columns, [](std::uint16_t w) { return w != 0; })) h = r + 1;
    }
    const int u = last ? 16 - std::countr_zero(last) : 0;
    KeepAliveHook();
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
    y += CurrentArea.index * AreaPitch();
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
    const int limit = rowLimit();
    if (NoOverflowMessages()) {
        x0 = std::clamp(x0, 0, kCanvasWidth);
        x1 = std::clamp(x1, 0, kCanvasWidth);
        y0 = std::clamp(y0, 0, limit);
        y1 = std::clamp(y1, 0, limit);
    } else {
        const int error = x0 < 0              ? kErrorOffLeft
                          : y0 < 0            ? kErrorOffTop
                          : x1 > kCanvasWidth ? kErrorOffRight
                          : y1 > limit        ? kErrorOffBottom
                                              : 0;
        if (error) {
            SetPrinterError(error);
            return;
        }
    }
    widen(x0, y0, x1, y1);
    AreaExtentsWiden(y1, y0);
    LastDrawnRect = {x0, x1, y0, y1};
    const int factor = std::clamp(H, 1, 4);
    if (rotation == 0 && hmag == 1) {
        orUprightBand(band, stride, C, x, y, std::max(V, 1), limit);
        return;
    }
    const int vrep = std::max(V, 1);
    std::array<std::uint16_t, 16 * 4> block{};
    std::array<std::uint16_t, kBandRows> column{};
    int px = x, py = y;
    for (int c = 0; c < C; ++c) {
        // The block's words read once; a block without dots draws nothing whichever way it is
        // turned.
        std::uint16_t any = 0;
        for (int r = 0; r < kBandRows; ++r)
            any |= column[static_cast<std::size_t>(r)] = band[r * stride + c];
        // The turn writes every row's first word and the widening every word of a row it
        // reads, so no word of an earlier block is ever read.
        if (any != 0) {
            RotateWordBlock16(column.data(), block.data(), 1, 4, rotation);
            WidenBits(block.data(), 4, factor);
            for (int k = 0; k < factor; ++k)
                orColumn(block.data() + k, 4, px + 16 * k, py, vrep, limit);
        }
        switch (rotation) {
        case 0:
            px += 16 * hmag;
            break;
        case 1:
            py += 16 * hmag;
            break;
        case 2:
            px -= 16 * hmag;
            break;
        default:
            py -= 16 * hmag;
            break;
        }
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
