// The Canvas as the barcode tests look at it: the box of its printed dots, and that box written
// as a PBM picture with a white border for the outside decoders.
#pragma once

#include "MatrixOracle.h"

#include "vazi/emulator/preview/Canvas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace barcodecanvas {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the last dot; all 0 when nothing is printed
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

inline Box printedBox() {
    Box b{vazi::emu::kCanvasWidth, vazi::emu::kCanvasHeight, 0, 0};
    for (int y = 0; y < vazi::emu::kCanvasHeight; ++y)
        for (int w = 0; w < vazi::emu::kCanvasWordsPerRow; ++w) {
            const std::uint16_t word = vazi::emu::TheCanvas.Word(y, w);
            if (!word) continue;
            for (int bit = 0; bit < 16; ++bit)
                if (word & (0x8000u >> bit)) {
                    const int x = w * 16 + bit;
                    b.x0 = std::min(b.x0, x);
                    b.x1 = std::max(b.x1, x + 1);
                    b.y0 = std::min(b.y0, y);
                    b.y1 = std::max(b.y1, y + 1);
                }
        }
    return b.x1 == 0 ? Box{} : b;
}

// Whether any dot of the rectangle is printed.
inline bool anyDot(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (vazi::emu::TheCanvas.Dot(x, y)) return true;
    return false;
}

// Whether every dot of column x from y0 to y1 is the same as at y0 (a bar runs through).
inline bool columnUniform(int x, int y0, int y1) {
    const bool first = vazi::emu::TheCanvas.Dot(x, y0);
    for (int y = y0; y < y1; ++y)
        if (vazi::emu::TheCanvas.Dot(x, y) != first) return false;
    return true;
}

// The printed box with a white border, as PBM at path.
inline void writePrinted(const std::string& path, int border = 40) {
    const Box b = printedBox();
    const int w = std::max(b.x1 - b.x0, 1);
    const int h = std::max(b.y1 - b.y0, 1);
    const std::size_t rowBytes = static_cast<std::size_t>((w + 7) / 8);
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (vazi::emu::TheCanvas.Dot(b.x0 + x, b.y0 + y))
                rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    matrixoracle::writePbm(path, rows.data(), w, h, border);
}

// zbarimg's data of every symbol it finds, one a line, without the symbology prefix.
inline std::string zbarAll(const std::string& path) {
    std::string out = oracle::run("zbarimg -q --raw '" + path + "' 2>/dev/null");
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace barcodecanvas
