// Encoding and painting of a PDF417 symbol: codewords, the choice of rows and columns, check
// codewords and the bitmap of one bit row per codeword row.
#include "vazi/emulator/pdf417/Pdf417.h"

#include "vazi/emulator/pdf417/Pdf417Internal.h"
#include "vazi/emulator/pdf417/Pdf417Tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace vazi::emu {

using namespace pdf417;

namespace {

int defaultLevel(int count) {
    return count <= 40 ? 2 : count <= 160 ? 3 : count <= 320 ? 4 : 5;
}

// Codewords 1... from the text; false when they do not fit (error 1).
bool encodeText(Pdf417Params& p) {
    std::size_t length = p.textLength < 0 ? p.text.size() : static_cast<std::size_t>(p.textLength);
    length = std::min(length, p.text.size());
    if (p.textLength < 0) {
        const auto nul = p.text.find('\0');
        if (nul != std::string_view::npos) length = nul;
    }
    if (length > static_cast<std::size_t>(kPdf417MaxText)) return false;
    p.codewordCount = 1;
    CodewordList list{p.codewords, p.codewordCount};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.text.data());
    return Compact({bytes, length}, list);
}

// Rows and data columns for total codewords (step by step as the options and the given sizes
// ask); answers false when a given rectangle is too small.
bool chooseShape(Pdf417Params& p, int& total) {
    p.columns = std::clamp(p.columns, 1, 30);
    p.rows = std::clamp(p.rows, 3, 90);
    bool keptRectangle = false;
    if (p.options & kPdf417FixedRectangle) {
        const int room = p.columns * p.rows;
        // A rectangle above the largest symbol becomes the largest symbol below.
        if (room >= total) {
            total = room;
            keptRectangle = true;
        }
    } else if (!(p.options & (kPdf417FixedColumns | kPdf417FixedRows))) {
        const double a = std::clamp(static_cast<double>(p.aspectRatio), 0.001, 1000.0);
        const double y = p.rowHeightRatio;
        const double b = 73.0 * a - 4.0;
        const double c = (std::sqrt(b * b + 68.0 * a * total * y) - b) / (34.0 * a) + 0.5;
        p.columns = std::clamp(std::isfinite(c) ? static_cast<int>(std::clamp(c, 0.0, 100.0)) : 1, 1, 30);
    }
    const int g = p.givenColumns;
    const int r = p.givenRows > 0 ? std::max(p.givenRows, 3) : 0;
    if (g > 2 && r > 0) {
        p.columns = g - 2;
        p.rows = r;
        if (total > p.columns * p.rows) return false;
    } else if (r > 0) {
        p.rows = r;
        p.columns = (total - 1) / r + 1;
    } else if (g > 2) {
        p.columns = g - 2;
        p.rows = std::max((total - 1) / p.columns + 1, 3);
    } else if (!keptRectangle) {
        if (!(p.options & kPdf417FixedRows)) {
            p.rows = std::max((total - 1) / p.columns + 1, 3);
            if (p.rows > 90) {
                p.rows = 90;
                p.columns = (total - 1) / 90 + 1;
            }
        } else {
            p.columns = (total - 1) / p.rows + 1;
            if (p.columns > 30) {
                p.columns = 30;
                p.rows = (total - 1) / 30 + 1;
            }
        }
    }
    total = p.rows * p.columns;
    if (total > kPdf417MaxCodewords) {
        if (p.columns < 22) {
            p.columns = 16;
            p.rows = 58;
        } else {
            p.columns = 29;
            p.rows = 32;
        }
        total = kPdf417MaxCodewords;
    }
    return true;
}

void putBits(std::vector<std::uint8_t>& bits, std::size_t rowStart, int& at, std::uint32_t pattern,
             int width) {
    for (int i = width - 1; i >= 0; --i, ++at)
        if ((pattern >> i) & 1)
            bits[rowStart + static_cast<std::size_t>(at / 8)] |= static_cast<std::uint8_t>(0x80 >> (at % 8));
}

void paintRows(Pdf417Params& p) {
    p.bitColumns = p.columns * 17 + 69;
    const int bytesPerRow = p.BytesPerRow();
    p.bits.assign(static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(p.rows), 0);
    p.bitLength = static_cast<std::int32_t>(p.bits.size());
    const int level = p.errorLevel;
    for (int j = 0; j < p.rows; ++j) {
        const int cluster = j % 3;
        const int base = 30 * (j / 3);
        int left = 0;
        int right = 0;
        switch (cluster) {
        case 0:
            left = base + (p.rows - 1) / 3;
            right = base + p.columns - 1;
            break;
        case 1:
            left = base + level * 3 + (p.rows - 1) % 3;
            right = base + (p.rows - 1) / 3;
            break;
        default:
            left = base + p.columns - 1;
            right = base + level * 3 + (p.rows - 1) % 3;
            break;
        }
        const auto& table = kPdf417Patterns[static_cast<std::size_t>(cluster)];
        const std::size_t rowStart = static_cast<std::size_t>(j) * static_cast<std::size_t>(bytesPerRow);
        int at = 0;
        putBits(p.bits, rowStart, at, kPdf417StartPattern, 17);
        putBits(p.bits, rowStart, at, table[static_cast<std::size_t>(left % 929)], 17);
        for (int i = 0; i < p.columns; ++i)
            putBits(p.bits, rowStart, at,
                    table[p.codewords[static_cast<std::size_t>(j * p.columns + i)] % 929u], 17);
        putBits(p.bits, rowStart, at, table[static_cast<std::size_t>(right % 929)], 17);
        putBits(p.bits, rowStart, at, kPdf417StopPattern, 18);
    }
    if (p.options & kPdf417Invert)
        for (auto& b : p.bits)
            b = static_cast<std::uint8_t>(~b);
}

void paint(Pdf417Params& p) {
    if (!(p.options & kPdf417RawCodewords)) {
        if (!encodeText(p)) {
            p.error = kPdf417DataTooLong;
            return;
        }
    } else if (p.codewordCount < 1 || p.codewordCount > 926 || p.codewords[0] != p.codewordCount) {
        p.error = kPdf417RectangleTooSmall;
        return;
    }
    const int count = p.codewordCount;
    const int maxLevel = HighestLevel(kPdf417MaxCodewords - count);
    int level = (p.options & kPdf417UseErrorLevel) ? p.errorLevel : defaultLevel(count);
    level = std::clamp(level, 0, maxLevel);
    int total = count + (2 << level);
    if (!chooseShape(p, total)) {
        p.error = kPdf417RectangleTooSmall;
        return;
    }
    level = HighestLevel(total - count);
    const int k = 2 << level;
    int n = count;
    while (n < total - k)
        p.codewords[static_cast<std::size_t>(n++)] = kPad;
    p.codewords[0] = static_cast<std::uint16_t>(n);
    const auto check = ErrorCorrection({p.codewords.data(), static_cast<std::size_t>(n)}, level);
    std::copy(check.begin(), check.end(), p.codewords.begin() + n);
    p.codewordCount = n + k;
    p.errorLevel = level;
    paintRows(p);
}

} // namespace

void Pdf417Init(Pdf417Params& p) {
    p = Pdf417Params{};
}

void Pdf417Paint(Pdf417Params& p) {
    Pdf417FreeBits(p);
    p.error = kPdf417NoError;
    try {
        paint(p);
    } catch (const std::bad_alloc&) {
        p.error = kPdf417DataTooLong;
    }
    if (p.error != kPdf417NoError) Pdf417FreeBits(p);
}

void Pdf417FreeBits(Pdf417Params& p) {
    p.bits = {};
    p.bitLength = 0;
}

} // namespace vazi::emu
