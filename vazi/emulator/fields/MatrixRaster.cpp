#include "vazi/emulator/fields/MatrixRaster.h"

#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vazi::emu {
namespace {

// A turned symbol's lines: rotations 1 and 3 walk the columns, so a line holds `rows`
// modules and there are `columns` lines.
int lineModules(const MatrixGrid& grid, int rotation) {
    return rotation % 2 == 1 ? grid.rows : grid.columns;
}
int lineCount(const MatrixGrid& grid, int rotation) {
    return rotation % 2 == 1 ? grid.columns : grid.rows;
}

// The module of line `line` at place `place` (both from 1) of the written symbol.
bool moduleAt(const MatrixGrid& grid, int rotation, int line, int place) {
    switch (rotation) {
    case 1: // column by column, bottom row first
        return grid.dark(grid.rows + 1 - place, line);
    case 2: // last row first, right to left
        return grid.dark(grid.rows + 1 - line, grid.columns + 1 - place);
    case 3: // last column first, top row first
        return grid.dark(place, grid.columns + 1 - line);
    default:
        return grid.dark(line, place);
    }
}

void widenBounds(const MatrixRect& r) {
    DrawnAreaBounds.minColumn = std::min(DrawnAreaBounds.minColumn, r.x0);
    DrawnAreaBounds.maxColumn = std::max(DrawnAreaBounds.maxColumn, r.x1);
    DrawnAreaBounds.minRow = std::min(DrawnAreaBounds.minRow, r.y0);
    DrawnAreaBounds.maxRow = std::max(DrawnAreaBounds.maxRow, r.y1);
}

} // namespace

std::int32_t MatrixLineBytes(const MatrixGrid& grid, int rotation, int moduleSize, int flags) {
    const std::int32_t dots = lineModules(grid, rotation) * moduleSize;
    return (flags & kMatrixBits) ? (dots + 7) / 8 : dots;
}

std::int32_t MatrixRasterWrite(int x, int y, int rotation, const MatrixGrid& grid, int moduleSize, int flags,
                               int kind, std::int32_t capacity, std::uint8_t* buffer, MatrixRect& rect) {
    const int m = moduleSize;
    const std::int32_t height = lineCount(grid, rotation) * m;
    const std::int32_t width = lineModules(grid, rotation) * m;
    const bool toCanvas = kind == kMatrixToCanvas || kind == kMatrixToCanvasPlain;
    const bool toBuffer = (kind == kMatrixToBuffer || kind == kMatrixToBufferToo) && buffer != nullptr;
    std::int32_t count = 0;
    if (!toCanvas) {
        if (toBuffer && capacity >= 4) {
            buffer[0] = static_cast<std::uint8_t>(SizeHighByte(height));
            buffer[1] = static_cast<std::uint8_t>(SizeLowByte(height));
            buffer[2] = static_cast<std::uint8_t>(SizeHighByte(width));
            buffer[3] = static_cast<std::uint8_t>(SizeLowByte(width));
        }
        count = 4;
    }
    switch (rotation) {
    case 1:
        rect.x0 = x - width;
        rect.y0 = y;
        break;
    case 2:
        rect.x0 = x - width;
        rect.y0 = y - height;
        break;
    case 3:
        rect.x0 = x;
        rect.y0 = y - height;
        break;
    default:
        rect.x0 = x;
        rect.y0 = y;
        break;
    }
    const std::int32_t lineBytes = MatrixLineBytes(grid, rotation, m, flags);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
    int dotY = rect.y0;
    for (int l = 1; l <= lineCount(grid, rotation); ++l) {
        std::fill(line.begin(), line.end(), (flags & kMatrixBits) ? 0 : '0');
        for (int p = 1; p <= lineModules(grid, rotation); ++p) {
            if (!moduleAt(grid, rotation, l, p)) continue;
            for (int d = (p - 1) * m; d < p * m; ++d) {
                if (flags & kMatrixBits)
                    line[static_cast<std::size_t>(d / 8)] |= static_cast<std::uint8_t>(0x80u >> (d % 8));
                else
                    line[static_cast<std::size_t>(d)] = '1';
            }
        }
        for (int repeat = 0; repeat < m; ++repeat) {
            if (toBuffer && capacity >= count + lineBytes)
                std::memcpy(buffer + count, line.data(), line.size());
            else if (toCanvas)
                CanvasDrawBytes(line.data(), line.size(), rect.x0, dotY);
            count += lineBytes;
            ++dotY;
        }
    }
    rect.x1 = rect.x0 + width;
    rect.y1 = dotY;
    if (NoOverflowMessages()) {
        rect.y1 = std::min(rect.y1, static_cast<std::int32_t>(kCanvasHeight));
        rect.x1 = std::min(rect.x1, static_cast<std::int32_t>(kCanvasWidth));
    }
    widenBounds(rect);
    return count;
}

} // namespace vazi::emu
