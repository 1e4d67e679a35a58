/*
 * Draws stored graphics from an open flash file onto the Canvas, and lines and boxes from a
 * record. Raw rows and boxes are collected into bands and handed to CanvasBlit, which deals with
 * rotation, the whole-print turn and the drawn-area bounds. Run-length and LZ rows are decoded one
 * piece at a time and go through RowPlacer, which does the turn and the bounds itself and takes no
 * notice of the object's rotation or magnification. Data that ends early ends a graphic quietly
 * with what was drawn so far, while a refused size or row sets a printer error and returns 0.
 */
#include "vazi/emulator/raster/GraphicDecoders.h"

#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <array>

namespace vazi::emu {

namespace {

// In bytes, so 2560 dots. It is also the size of the row buffer in GraphicRawDraw, which is why a
// length is checked against it before the row is read.
constexpr std::size_t kMaxRawRow = 320;

// A partial read counts as a failure, and the error number is dropped: callers learn only whether
// all n bytes came.
bool readExact(int file, std::uint8_t* target, std::size_t n) {
    int err = 0;
    return fs::FsRead(file, target, static_cast<std::int64_t>(n), err) == static_cast<std::int64_t>(n);
}

// Where rows of a run-length or LZ graphic go: downwards, or upwards and mirrored when the
// whole print is turned.
class RowPlacer {
  public:
    // For a turned print the row starts its full width further left, so that it ends where the
    // object's left edge lands. With x 100 and 10 bytes per row it starts at kCanvasWidth - 180
    // and ends at kCanvasWidth - 100.
    RowPlacer(const ObjectEntry& object, int bytesPerRow) : turned_(PrintTurned()) {
        if (turned_) {
            x_ = kCanvasWidth - object.x - 8 * bytesPerRow;
            y_ = kCanvasHeight - object.y;
        } else {
            x_ = object.x;
            y_ = object.y;
        }
    }
    // false when the row does not fit and overflow is refused (1055).
    bool Place(std::vector<std::uint8_t> row) {
        // Bytes from the row's start to the right edge, plus 4 that may hang over it;
        // CanvasDrawBytes drops the dots beyond the edge. The start is rounded to the nearest byte
        // as in CanvasByteOffset: x 100 counts as byte 13.
        const long room = kCanvasWidth / 8 + 4 - (static_cast<long>(x_) + 4) / 8;
        if (static_cast<long>(row.size()) > room) {
            if (!NoOverflowMessages()) {
                SetPrinterError(kErrorGraphicRow);
                return false;
            }
            // A start far to the right makes room negative. Without the 0 the cast would turn that
            // into a huge size.
            row.resize(static_cast<std::size_t>(std::max(room, 0L)));
        }
        if (turned_) {
            // ReverseRow swaps the order of the bytes and of the dots in each, so the row's last
            // dot comes first.
            std::vector<std::uint8_t> mirrored(row.size());
            ReverseRow(row.size(), row.data(), mirrored.data());
            row.swap(mirrored);
        }
        CanvasDrawBytes(row.data(), row.size(), x_, y_);
        DrawnAreaBounds.minColumn = std::min(DrawnAreaBounds.minColumn, x_);
        DrawnAreaBounds.maxColumn = std::max(DrawnAreaBounds.maxColumn, x_);
        DrawnAreaBounds.minRow = std::min(DrawnAreaBounds.minRow, y_);
        DrawnAreaBounds.maxRow = std::max(DrawnAreaBounds.maxRow, y_);
        // y_ moves on even when the row lay off the Canvas and nothing was drawn, which keeps the
        // later rows in their places.
        y_ += turned_ ? -1 : 1;
        return true;
    }

  private:
    bool turned_;
    int x_ = 0;
    int y_ = 0;
};

} // namespace

int MagnificationFactor(int digit) {
    switch (digit) {
    case 1:
        // The digit is not the factor: 0, 1 and 2 stand for 1, 2 and 4 times.
        return 2;
    case 2:
        return 4;
    default:
        return 1;
    }
}

// Each stored row is a two-byte length and then that many bytes. Up to kBandRows rows are gathered
// and drawn as one band, then the start moves on by a band's height in the direction the rotation
// gives.
int GraphicRawDraw(int height, int wordsPerRow, int file, const ObjectEntry& object) {
    if (object.magnification < 0 || object.magnification > 2) {
        SetPrinterError(kErrorMagnification);
        return 0;
    }
    const int factor = MagnificationFactor(object.magnification);
    std::array<std::uint16_t, kBandRows * kBandStride> band{};
    int x = object.x, y = object.y;
    int rowsLeft = height;
    // Kept across the bands, since all rows of one graphic must have the same length; -1 means no
    // row was read yet.
    long previous = -1;
    bool more = true;
    while (rowsLeft > 0 && more) {
        // Needed for each band, because the row bytes are ORed in and a short last band would
        // otherwise show rows of the one before.
        band.fill(0);
        int rows = 0;
        std::size_t longest = 0;
        while (rows < kBandRows && rowsLeft > 0) {
            std::array<std::uint8_t, 2> head{};
            if (!readExact(file, head.data(), 2)) {
                more = false;
                break;
            }
            // High byte first: 0x00 0x50 is 80 bytes, or 640 dots.
            const std::size_t length = static_cast<std::size_t>(head[0]) << 8 | head[1];
            if (length > kMaxRawRow) {
                SetPrinterError(kErrorGraphicRow);
                // The rows gathered for this band are lost here, while bands already drawn stay on
                // the Canvas.
                return 0;
            }
            // A different length is taken as the end of the data, not as an error: the rows
            // gathered so far are still drawn and the result is 1.
            if (previous >= 0 && static_cast<long>(length) != previous) {
                more = false;
                break;
            }
            previous = static_cast<long>(length);
            std::array<std::uint8_t, kMaxRawRow> bytes{};
            if (!readExact(file, bytes.data(), length)) {
                more = false;
                break;
            }
            for (std::size_t b = 0; b < length; ++b) {
                std::uint16_t& word = band[static_cast<std::size_t>(rows) * kBandStride + b / 2];
                // The first byte of a pair goes into the high half, as bit 15 is the leftmost dot:
                // 0x12 0x34 becomes 0x1234.
                word |= static_cast<std::uint16_t>(b % 2 == 0 ? bytes[b] << 8 : bytes[b]);
            }
            longest = std::max(longest, length);
            ++rows;
            --rowsLeft;
        }
        if (rows == 0) break;
        // An odd length is rounded up, 81 bytes to 41 words, and words beyond wordsPerRow are cut
        // off at the right.
        const int columns = std::min(static_cast<int>((longest + 1) / 2), wordsPerRow);
        CanvasBlit(band.data(), kBandStride, columns, factor, factor, object.rotation, x, y, 0);
        // The step is a full band, 64 dots at factor 4, even if fewer rows were read, as only the
        // last band can be short. x and y stay unturned here; CanvasBlit applies the whole-print
        // turn to each band.
        switch (object.rotation) {
        case 0:
            y += 16 * factor;
            break;
        case 1:
            x -= 16 * factor;
            break;
        case 2:
            y -= 16 * factor;
            break;
        default:
            x += 16 * factor;
            break;
        }
    }
    return 1;
}

std::vector<std::uint8_t> RleDecodeRow(const std::uint8_t* code, std::size_t length) {
    std::vector<std::uint8_t> row;
    for (std::size_t i = 0; i < length && row.size() < 255; ++i) {
        // Bytes below 0xC0 stand for themselves; others hold a run count in their low six bits and
        // are followed by the value. C3 FF 12 gives FF FF FF 12, and a value of 0xC0 or more needs
        // a run of its own, such as C1 C5 for C5.
        if (code[i] < 0xC0) {
            row.push_back(code[i]);
            continue;
        }
        const std::size_t count = code[i] & 0x3F;
        // A count at the very end with no value after it adds nothing.
        if (++i >= length) break;
        for (std::size_t k = 0; k < count && row.size() < 255; ++k)
            row.push_back(code[i]);
    }
    return row;
}

int GraphicRleDraw(int compression, int height, int bytesPerRow, int file, const ObjectEntry& object, bool) {
    RowPlacer placer(object, bytesPerRow);
    for (int r = 0; r < height; ++r) {
        std::uint8_t length = 0;
        std::array<std::uint8_t, 255> code{};
        // The length is a single byte, so the code fits the 255-byte buffer whatever the file
        // holds.
        if (!readExact(file, &length, 1) || !readExact(file, code.data(), length)) break;
        std::vector<std::uint8_t> row;
        if (compression == 1) {
            row = RleDecodeRow(code.data(), length);
            // This form stores blank dots as ones, while the Canvas takes ones as printed dots.
            // Rows of the other form are used as stored.
            for (auto& b : row)
                b = static_cast<std::uint8_t>(~b);
        } else {
            row.assign(code.begin(), code.begin() + length);
        }
        if (!placer.Place(std::move(row))) return 0;
    }
    return 1;
}

std::vector<std::uint8_t> LzDecodeBlock(const std::uint8_t* code, std::size_t length, std::size_t n) {
    std::vector<std::uint8_t> out;
    out.reserve(n);
    std::size_t bit = 0;
    const std::size_t bits = length * 8;
    // Takes bits lowest first, from the code as well as into the value. When the code runs out ok
    // turns false and is not set back, so several calls can share one check afterwards.
    auto take = [&](int count, bool& ok) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++bit) {
            if (bit >= bits) {
                ok = false;
                return value;
            }
            if (code[bit / 8] & (1u << (bit % 8))) value |= 1u << i;
        }
        return value;
    };
    while (out.size() < n) {
        bool ok = true;
        const std::uint32_t flag = take(1, ok);
        if (!ok) break;
        // Flag 0 is followed by an 8-bit literal, flag 1 by 3 bits of length and 9 bits of offset.
        if (flag == 0) {
            const std::uint32_t literal = take(8, ok);
            if (!ok) break;
            out.push_back(static_cast<std::uint8_t>(literal));
            continue;
        }
        // Lengths run from 2 to 9 and offsets from 1 to 512.
        const std::size_t len = take(3, ok) + 2;
        const std::size_t offset = take(9, ok) + 1;
        if (!ok) break;
        // The offset counts units of len bytes, and the start is then rounded down to a multiple
        // of len. With 10 bytes out, len 4 and offset 1, the start is 6, the source 4, and bytes 4
        // to 7 are copied. The source always ends within the bytes already there.
        const long start = static_cast<long>(out.size()) - static_cast<long>(len * offset);
        if (start < 0) break;
        const std::size_t source = static_cast<std::size_t>(start) / len * len;
        for (std::size_t k = 0; k < len && out.size() < n; ++k)
            out.push_back(out[source + k]);
    }
    return out;
}

int GraphicLzDraw(int bytesPerRow, std::int32_t size, int file, const ObjectEntry& object) {
    // A row width of 0 would keep the row loop below from moving on.
    if (bytesPerRow <= 0) return 1;
    RowPlacer placer(object, bytesPerRow);
    std::int32_t left = size;
    while (left >= 3) {
        std::array<std::uint8_t, 4> head{};
        if (!readExact(file, head.data(), 4)) break;
        left -= 4;
        // First the decoded size, then the coded size, each high byte first. Both are checked
        // before the read because the buffer holds kLzBlockLimit bytes.
        const std::size_t n = static_cast<std::size_t>(head[0]) << 8 | head[1];
        const std::size_t c = static_cast<std::size_t>(head[2]) << 8 | head[3];
        if (n > kLzBlockLimit || c > kLzBlockLimit) {
            SetPrinterError(kErrorGraphicRow);
            return 0;
        }
        std::array<std::uint8_t, kLzBlockLimit> coded{};
        if (!readExact(file, coded.data(), c)) break;
        left -= static_cast<std::int32_t>(c);
        const std::vector<std::uint8_t> block = LzDecodeBlock(coded.data(), c, n);
        // Rows start afresh in each block, so a block's last row may be short: 100 bytes at 40 per
        // row make rows of 40, 40 and 20.
        for (std::size_t at = 0; at < block.size(); at += static_cast<std::size_t>(bytesPerRow)) {
            const std::size_t end = std::min(block.size(), at + static_cast<std::size_t>(bytesPerRow));
            if (!placer.Place(std::vector<std::uint8_t>(block.begin() + static_cast<std::ptrdiff_t>(at),
                                                        block.begin() + static_cast<std::ptrdiff_t>(end))))
                return 0;
        }
    }
    return 1;
}

void LineBoxDraw(const LineBoxRecord& record) {
    std::int32_t y = record.y, height = record.height, t = record.topBorder;
    const std::int32_t width = record.width, b = record.sideBorder;
    if (width < b) {
        SetPrinterError(kErrorBoxWidth);
        return;
    }
    if (height < t) {
        SetPrinterError(kErrorBoxHeight);
        return;
    }
    const int words = (width + 15) / 16;
    if (words > kBandStride) {
        SetPrinterError(kErrorBoxTooWide);
        return;
    }
    if (width <= 0 || height <= 0) return;
    // Without borders, or when the top and bottom borders meet, the box is solid: height 10 with
    // border 5 is. This is settled before the halving below changes t and height.
    const bool filled = (b == 0 && t == 0) || 2 * t >= height;
    if (SystemVariableGet("SYSCODOUBLE") != 0) {
        // Vertical measures are halved but kept at 1 or more, so that a line one dot high does not
        // vanish.
        t = std::max(t / 2, 1);
        height = std::max(height / 2, 1);
        y /= 2;
    }
    // Sets the dots from "from" up to but not including "to"; dot 17 is 0x4000 in word 1.
    auto setDots = [](std::uint16_t* row, int from, int to) {
        for (int d = from; d < to; ++d)
            row[d / 16] |= static_cast<std::uint16_t>(0x8000u >> (d % 16));
    };
    std::array<std::uint16_t, kBandRows * kBandStride> band{};
    for (int first = 0, bandNo = 0; first < height; first += kBandRows, ++bandNo) {
        band.fill(0);
        for (int r = 0; r < kBandRows && first + r < height; ++r) {
            std::uint16_t* row = band.data() + static_cast<std::size_t>(r) * kBandStride;
            const int line = first + r;
            if (filled || line < t || line >= height - t) {
                setDots(row, 0, width);
            } else {
                setDots(row, 0, std::min(b, width));
                setDots(row, std::max(width - b, 0), width);
            }
        }
        CanvasBlit(band.data(), kBandStride, words, 1, 1, 0, record.x, y + 16 * bandNo, 0);
    }
}

} // namespace vazi::emu
