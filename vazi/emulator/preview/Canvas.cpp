#include "vazi/emulator/preview/Canvas.h"

#include "platform/FdIo.h"
#include "vazi/emulator/interp/MachineStubs.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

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
    // Four words at a time: word 4 i + k of a row is lane k (bits 16 k on) of its i-th 64-bit
    // piece, the Canvas words being little-endian in memory.
    constexpr int kPieces = kCanvasWordsPerRow / 4;
    static_assert(kCanvasWordsPerRow % 4 == 0);
    for (int row = 0; row < rows; ++row) {
        const std::uint16_t* words = &TheCanvas.Word(row, 0);
        std::uint64_t pieces[kPieces];
        std::memcpy(pieces, words, sizeof pieces);
        int firstPiece = 0;
        while (firstPiece < kPieces && pieces[firstPiece] == 0)
            ++firstPiece;
        if (firstPiece == kPieces) continue;
        int lastPiece = kPieces - 1;
        while (pieces[lastPiece] == 0)
            --lastPiece;
        const int first = firstPiece * 4 + std::countr_zero(pieces[firstPiece]) / 16;
        const int last = lastPiece * 4 + (63 - std::countl_zero(pieces[lastPiece])) / 16;
        firstRow = static_cast<std::int16_t>(std::min<int>(firstRow, row));
        lastRow = static_cast<std::int16_t>(std::max<int>(lastRow, row));
        firstColumn = static_cast<std::int16_t>(std::min<int>(firstColumn, first));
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
    const std::size_t total = rowBytes * rowCount;
    const std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[total]);
    const std::size_t dataBytes = static_cast<std::size_t>(words) * 2;
    bool ok = true;
    std::size_t at = 0;
    for (int r = lastRow; r >= firstRow; --r) {
        KeepAliveHook();
        std::uint8_t* row = rows.get() + at;
        const std::uint16_t* source = &TheCanvas.Word(r, firstColumn);
        int w = 0;
        // Four words at a time: every word inverted and its high byte put first.
        for (; w + 4 <= words; w += 4) {
            std::uint64_t four;
            std::memcpy(&four, source + w, sizeof four);
            four = ~four;
            four = ((four >> 8) & 0x00FF00FF00FF00FFull) | ((four & 0x00FF00FF00FF00FFull) << 8);
            std::memcpy(row + static_cast<std::size_t>(w) * 2, &four, sizeof four);
        }
        for (; w < words; ++w) {
            const std::uint16_t inverted = static_cast<std::uint16_t>(~source[w]);
            row[static_cast<std::size_t>(w) * 2] = static_cast<std::uint8_t>(inverted >> 8);
            row[static_cast<std::size_t>(w) * 2 + 1] = static_cast<std::uint8_t>(inverted & 0xFF);
        }
        std::fill(row + dataBytes, row + rowBytes, std::uint8_t{0xFF});
        if (fd >= 0)
            at += rowBytes;
        else
            ReplyOutputWrite(row, rowBytes);
    }
    if (fd >= 0) {
        ok = platform::writeAll(fd, rows.get(), total);
        if (::close(fd) != 0) ok = false;
    }
    return ok ? 1 : 0;
}

void CanvasBoundsProbe(int startFirstColumn, int rowCount, int, int) {
    std::int16_t fc = 0, lc = 0, fr = 0, lr = 0;
    CanvasFindBounds(0, startFirstColumn, rowCount, 0, 0, fc, lc, fr, lr);
}

} // namespace vazi::emu
