#include "vazi/emulator/preview/Canvas.h"

#include "platform/FdIo.h"
#include "vazi/emulator/interp/MachineStubs.h"

#include <algorithm>
#include <bit>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace vazi::emu {

static_assert(std::endian::native == std::endian::little, "the Canvas words are little-endian in memory");

Canvas TheCanvas;
DrawnAreaBoundsValues DrawnAreaBounds;
std::array<std::int32_t, 4> LastDrawnRect{};

std::span<std::uint8_t> Canvas::Bytes() {
    return {reinterpret_cast<std::uint8_t*>(words.data()), kCanvasBytes};
}

void Canvas::SetDot(int x, int y) {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return;
    Word(y, x / 16) |= static_cast<std::uint16_t>(0x8000u >> (x % 16));
}

bool Canvas::Dot(int x, int y) const {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return false;
    return words[static_cast<std::size_t>(y) * kCanvasWordsPerRow + x / 16] & (0x8000u >> (x % 16));
}

void Canvas::Clear() {
    words.fill(0);
}

void Canvas::ClearRows(int firstRow, int rowCount) {
    firstRow = std::clamp(firstRow, 0, kCanvasHeight);
    const int last = std::clamp(firstRow + rowCount, firstRow, kCanvasHeight);
    std::fill(words.begin() + static_cast<std::ptrdiff_t>(firstRow) * kCanvasWordsPerRow,
              words.begin() + static_cast<std::ptrdiff_t>(last) * kCanvasWordsPerRow, std::uint16_t{0});
}

void CanvasFindBounds(int scan, int startFirstColumn, int rowCount, int, int, std::int16_t& firstColumn,
                      std::int16_t& lastColumn, std::int16_t& firstRow, std::int16_t& lastRow) {
    firstColumn = static_cast<std::int16_t>(startFirstColumn);
    lastColumn = 0;
    firstRow = static_cast<std::int16_t>(rowCount);
    lastRow = 0;
    if (scan == 0) return;
    const int rows = std::clamp(rowCount, 0, kCanvasHeight);
    for (int row = 0; row < rows; ++row) {
        const std::uint16_t* words = &TheCanvas.Word(row, 0);
        const std::uint16_t* end = words + kCanvasWordsPerRow;
        const std::uint16_t* first = std::find_if(words, end, [](std::uint16_t w) { return w != 0; });
        if (first == end) continue;
        const int last = static_cast<int>(std::find_if(std::make_reverse_iterator(end),
                                                       std::make_reverse_iterator(first + 1),
                                                       [](std::uint16_t w) { return w != 0; })
                                              .base() -
                                          words) -
                         1;
        firstRow = static_cast<std::int16_t>(std::min<int>(firstRow, row));
        lastRow = static_cast<std::int16_t>(std::max<int>(lastRow, row));
        firstColumn = static_cast<std::int16_t>(std::min<int>(firstColumn, static_cast<int>(first - words)));
        lastColumn = static_cast<std::int16_t>(std::max<int>(lastColumn, last));
    }
}

int CanvasWriteRect(int, int, int firstColumn, int lastColumn, int firstRow, int lastRow, int pitch,
                    const char* path) {
    const int words = lastColumn - firstColumn + 1;
    if (firstColumn < 0 || lastColumn >= kCanvasWordsPerRow || words <= 0 || firstRow < 0 ||
        lastRow >= kCanvasHeight || firstRow > lastRow || pitch < words * 2)
        return 0;
    int fd = -1;
    if (path) {
        fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return 0;
    }
    // A file takes all its rows in one write (a write a row cost more than the drawing); the
    // reply output takes them a row at a time as before.
    const std::size_t rowBytes = static_cast<std::size_t>(pitch);
    const std::size_t rowCount = fd >= 0 ? static_cast<std::size_t>(lastRow - firstRow + 1) : 1;
    std::vector<std::uint8_t> rows(rowBytes * rowCount, 0xFF);
    bool ok = true;
    std::size_t at = 0;
    for (int r = lastRow; r >= firstRow; --r) {
        KeepAliveHook();
        std::uint8_t* row = rows.data() + at;
        for (int w = 0; w < words; ++w) {
            const std::uint16_t inverted = static_cast<std::uint16_t>(~TheCanvas.Word(r, firstColumn + w));
            row[static_cast<std::size_t>(w) * 2] = static_cast<std::uint8_t>(inverted >> 8);
            row[static_cast<std::size_t>(w) * 2 + 1] = static_cast<std::uint8_t>(inverted & 0xFF);
        }
        if (fd >= 0)
            at += rowBytes;
        else
            ReplyOutputWrite(row, rowBytes);
    }
    if (fd >= 0) {
        ok = platform::writeAll(fd, rows.data(), rows.size());
        if (::close(fd) != 0) ok = false;
    }
    return ok ? 1 : 0;
}

void CanvasBoundsProbe(int startFirstColumn, int rowCount, int, int) {
    std::int16_t fc = 0, lc = 0, fr = 0, lr = 0;
    CanvasFindBounds(0, startFirstColumn, rowCount, 0, 0, fc, lc, fr, lr);
}

} // namespace vazi::emu
