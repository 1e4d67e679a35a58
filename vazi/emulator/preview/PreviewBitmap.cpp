#include "vazi/emulator/preview/PreviewBitmap.h"

#include "vazi/commands/FileHelper.h"
#include "vazi/emulator/preview/Canvas.h"

#include <array>
#include <string>

namespace vazi::emu {

namespace {

void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

std::array<std::uint8_t, kBitmapHeaderBytes> bitmapHeaders(int pitch, int rows) {
    std::array<std::uint8_t, kBitmapHeaderBytes> h{};
    h[0] = 'B';
    h[1] = 'M';
    put32(&h[2], static_cast<std::uint32_t>(pitch * rows + kBitmapHeaderBytes));
    put32(&h[10], kBitmapHeaderBytes);
    put32(&h[14], 40);
    put32(&h[18], static_cast<std::uint32_t>(pitch * 8));
    put32(&h[22], static_cast<std::uint32_t>(rows));
    put16(&h[26], 1);
    put16(&h[28], 1);
    put32(&h[46], 2);
    put32(&h[50], 2);
    // Palette entry 0 black (already zero), entry 1 white.
    h[58] = h[59] = h[60] = 0xFF;
    return h;
}

std::string pathText(const char* path) {
    return path ? std::string(path) : std::string();
}

// Deletes an older file quietly and finds the used area; false (1062) when nothing is drawn.
bool prepare(FileHelper& file, int width, int height, std::int16_t& firstColumn, std::int16_t& lastColumn,
             std::int16_t& firstRow, std::int16_t& lastRow) {
    firstColumn = lastColumn = firstRow = lastRow = 0;
    file.DeleteQuiet();
    CanvasFindBounds(1, width, height, 0, 0, firstColumn, lastColumn, firstRow, lastRow);
    if (firstRow > lastRow || firstColumn > lastColumn) {
        LastPreviewError = 1062;
        return false;
    }
    return true;
}

// Creates the file empty and opens it for writing; the headers go in when it opened.
bool createWithHeaders(FileHelper& file, int pitch, int rows) {
    file.OpenCheckedOwnPath(true);
    if (!file.Open(FileHelper_ModeWrite | FileHelper_ModeBinary)) {
        LastPreviewError = 1052;
        return false;
    }
    const auto headers = bitmapHeaders(pitch, rows);
    const bool written = file.Write(headers.data(), headers.size()) == 1;
    file.Close();
    if (!written) LastPreviewError = 1052;
    return written;
}

} // namespace

int WritePreviewBitmap(const char* bitmapPath, int width, int height, std::int16_t& firstColumn,
                       std::int16_t& lastColumn, std::int16_t& firstRow, std::int16_t& lastRow) {
    FileHelper file(pathText(bitmapPath));
    // A preview never asks a question about the file it writes.
    file.SetFlags(FileHelper_Quiet);
    if (!prepare(file, width, height, firstColumn, lastColumn, firstRow, lastRow)) return 0;
    const int rows = lastRow - firstRow + 1;
    int words = lastColumn - firstColumn + 1;
    if (words % 2) ++words;
    const int pitch = words * 2;
    if (!createWithHeaders(file, pitch, rows)) return 0;
    if (!CanvasWriteRect(width, height, firstColumn, lastColumn, firstRow, lastRow, pitch, bitmapPath)) {
        LastPreviewError = 1062;
        return 0;
    }
    return 1;
}

int WritePreviewBitmapRows(const char* bitmapPath, int width, int height, std::int16_t& firstColumn,
                           std::int16_t& lastColumn, std::int16_t& firstRow, std::int16_t& lastRow) {
    FileHelper file(pathText(bitmapPath));
    file.SetFlags(FileHelper_Quiet);
    if (!prepare(file, width, height, firstColumn, lastColumn, firstRow, lastRow)) return 0;
    const int rows = lastRow - firstRow + 1;
    const int pitch = ((lastColumn - firstColumn + 1) * 8 + 31) / 32 * 4;
    if (!createWithHeaders(file, pitch, rows)) return 0;
    if (!file.Open(FileHelper_ModeWrite | FileHelper_ModeBinary)) {
        LastPreviewError = 1052;
        return 0;
    }
    // The headers again, then the rows: the whole file in one write from its start.
    const std::size_t rowBytes = static_cast<std::size_t>(width) / 8;
    const auto canvas = TheCanvas.Bytes();
    const auto headers = bitmapHeaders(pitch, rows);
    std::string all(reinterpret_cast<const char*>(headers.data()), headers.size());
    std::string row;
    for (int r = lastRow; r >= firstRow; --r) {
        row.assign(static_cast<std::size_t>(pitch), '\xFF');
        const std::size_t base = static_cast<std::size_t>(r) * rowBytes;
        std::size_t out = 0;
        for (int b = firstColumn; b <= lastColumn && out + 1 < row.size(); b += 2) {
            const std::size_t at = base + static_cast<std::size_t>(b);
            const bool second = b + 1 <= lastColumn && at + 1 < canvas.size();
            row[out++] = static_cast<char>(second ? ~canvas[at + 1] : 0xFF);
            row[out++] = static_cast<char>(at < canvas.size() ? ~canvas[at] : 0xFF);
        }
        all += row;
    }
    const bool written = file.Write(all.data(), all.size()) == 1;
    file.Close();
    if (!written) {
        LastPreviewError = 1062;
        return 0;
    }
    return 1;
}

} // namespace vazi::emu
