// The human-readable line of linear barcode fields: its pieces, sizes, places and glyphs.
#include "vazi/emulator/fields/BarcodeLinear.h"

#include "vazi/emulator/fields/Gs1Ai.h"
#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/fonts/FontEngine.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vazi::emu {

namespace {

constexpr const char* kBarcodeFont = "_TRVBARL  ";

std::int32_t truncated(double value) {
    return static_cast<std::int32_t>(std::trunc(value));
}

// Baseline factor of the EAN and UPC types (times module and dots per millimetre).
double baselineFactor(int type) {
    switch (type) {
    case 0:
    case 1:
        return 0.8525;
    case 3:
        return 0.8375;
    case 4:
    case 15:
    case 16:
        return 0.77;
    default:
        return 0.0;
    }
}

// One glyph placed with its bitmap's reference corner relative to the pen, in bands of 16 rows.
void glyphDraw(const GlyphBitmap& glyph, std::int32_t penX, std::int32_t penY, int rotation) {
    const int words = std::min(glyph.width / 16, 160);
    if (!glyph.bits || words <= 0 || glyph.height <= 0) return;
    const int h = glyph.height;
    const int xo = glyph.xOffset;
    const int yo = glyph.yOffset;
    std::int32_t cx = 0, cy = 0;
    switch (rotation) {
    case 0:
        cx = xo;
        cy = -h - yo;
        break;
    case 1:
        cx = h + yo;
        cy = xo;
        break;
    case 2:
        cx = -xo;
        cy = h + yo;
        break;
    default:
        cx = -h - yo;
        cy = -xo;
        break;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(glyph.width / 8);
    std::array<std::uint16_t, 16 * 160> band{};
    for (int first = 0; first < h; first += 16) {
        // The last band is padded with empty rows rather than read past the glyph.
        band.fill(0);
        for (int r = 0; r < 16 && first + r < h; ++r) {
            const std::uint8_t* row = glyph.bits + static_cast<std::size_t>(first + r) * rowBytes;
            for (int w = 0; w < words; ++w)
                band[static_cast<std::size_t>(r * words + w)] =
                    static_cast<std::uint16_t>(row[2 * w] << 8 | row[2 * w + 1]);
        }
        CanvasBlit(band.data(), words, words, 1, 1, rotation, penX + cx, penY + cy, 0);
        switch (rotation) {
        case 0:
            cy += 16;
            break;
        case 1:
            cx -= 16;
            break;
        case 2:
            cy -= 16;
            break;
        default:
            cx += 16;
            break;
        }
    }
}

} // namespace

HrPieces HrTextPieces(int type, std::string_view text, bool check, char kitCheck, char kitSecondCheck) {
    HrPieces p;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 127) p.main += c;
    if (check && kitCheck != 0) {
        if (type == 2 || type == 15 || type == 16) {
            p.third = kitCheck;
            if (kitSecondCheck != 0) p.third += kitSecondCheck;
        } else {
            p.main += kitCheck;
        }
    }
    const std::string m = p.main;
    switch (type) {
    case 0:
        if (m.size() == 8) {
            p = HrPieces{m.substr(0, 4), m.substr(4, 4), ">", "<", true};
        }
        break;
    case 1:
        if (m.size() == 13) p = HrPieces{m.substr(1, 6), m.substr(7, 6), ">", m.substr(0, 1), true};
        break;
    case 3:
        if (m.size() == 12)
            p = HrPieces{m.substr(1, 5), m.substr(6, 5), m.substr(11, 1), m.substr(0, 1), true};
        break;
    case 4:
        // No split is defined for number system 0: the line stands as it is, with its guards.
        p.matched = true;
        break;
    case 15:
    case 16:
        if (m.size() == 6) {
            p.fourth = "0";
            p.matched = true;
        }
        break;
    case 2:
        if (const int n = Gs1AiLength(m); n > 0) {
            p.main =
                "(" + m.substr(0, static_cast<std::size_t>(n)) + ")" + m.substr(static_cast<std::size_t>(n));
            p.third.clear();
        }
        break;
    default:
        break;
    }
    return p;
}

HrSizes HrTextSizes(int module) {
    if (module == 2) return HrSizes{7, 7};
    return HrSizes{truncated(module * 12.6 / 4), truncated(module * 9.5 / 4)};
}

HrFontSizes HrTextFontSizes(int module, int rotation, bool doubled) {
    const HrSizes natural = HrTextSizes(module);
    SystemVariableSetNumber("SYSRBARMT", natural.main);
    SystemVariableSetNumber("SYSRBARST", natural.secondary);
    const std::int32_t givenMain = SystemVariableGet("SYSBARMT");
    const std::int32_t givenSecond = SystemVariableGet("SYSBARST");
    const int main = givenMain != 0 ? givenMain : natural.main;
    const int second = givenSecond != 0 ? givenSecond : natural.secondary;
    const auto halved = [](int size) { return static_cast<float>(size <= 7 ? 4 : size / 2); };
    const bool sideways = rotation % 2 == 1;
    HrFontSizes s;
    s.main = main;
    s.mainX = doubled && sideways ? halved(main) : static_cast<float>(main);
    s.mainY = doubled && !sideways ? halved(main) : static_cast<float>(main);
    s.secondX = doubled && sideways ? halved(second) : static_cast<float>(second);
    s.secondY = doubled && !sideways ? halved(second) : static_cast<float>(second);
    return s;
}

HrPoints HrTextPlace(const HrGeometry& g) {
    double gx = g.resolution / 25.4;
    double hy = gx;
    std::int32_t base = g.y + g.height;
    if (g.doubled) {
        if (g.rotation % 2 == 0) {
            hy = gx / 2;
            base = g.y / 2 + g.height / 2;
        } else {
            gx = gx / 2;
        }
    }
    const int m = g.module;
    const double f = baselineFactor(g.type);
    std::int32_t baseline = f > 0 ? base + truncated(hy * m * f) : base + 10 * m;
    if (g.kitModule == 2) baseline += 2;
    const std::int32_t X = g.x;
    const std::int32_t W = g.width;
    const std::int32_t C = X + W / 2;
    HrPoints p{};
    auto set = [&](std::size_t i, std::int32_t x) { p[i] = HrPoint{x, baseline, true}; };
    const GuardCounts guards = BarcodeGuards(g.type);
    switch (g.type) {
    case 0:
        set(0, X + m * 3);
        set(3, X + W - m * 3);
        set(4, truncated(X - gx * m * 0.7025));
        set(5, truncated(X + W + gx * m * 0.1025));
        set(1, C - m * 3 / 2);
        set(2, C + m * 3 / 2);
        break;
    case 1:
    case 3: {
        const double a = g.type == 1 ? 0.9075 : 0.7425;
        const double b = g.type == 1 ? 0.12 : 0.375;
        const int e = g.kitModule == 2 ? 0 : 1;
        set(0, X + m * guards.left + e);
        set(3, X + W - m * guards.right);
        set(4, truncated(X - gx * m * a));
        set(5, truncated(X + W + gx * m * b));
        set(1, C - m * guards.centre / 2);
        set(2, C + m * guards.centre / 2 + e);
        break;
    }
    case 4:
    case 15:
    case 16:
        set(0, X + m * 3);
        set(3, X + W - m * 5);
        set(4, truncated(X - gx * m * 0.7425));
        set(5, truncated(X + W + gx * m * 0.375));
        break;
    default:
        break;
    }
    if (!BarcodeHasGuards(g.type) || !g.guardsDrawn) {
        // Centred under the bars; the outside pieces of other types follow the line's ends.
        const std::int32_t half = ((g.mainLength + 1) / 2) * g.mainSize * 2;
        set(0, C - half);
        set(3, C + half);
        p[1].present = p[2].present = false;
        if (!BarcodeHasGuards(g.type)) {
            set(4, C - half);
            set(5, C + half);
        }
    }
    return p;
}

void HrTextRotate(HrPoints& points, int rotation, std::int32_t X, std::int32_t Y, bool doubled,
                  std::int32_t c) {
    const std::int32_t Yd = doubled ? Y / 2 : Y;
    for (HrPoint& p : points) {
        const std::int32_t x = p.x;
        const std::int32_t y = p.y;
        switch (rotation) {
        case 1:
            p.x = X + Y - c;
            p.y = Yd + x - X;
            break;
        case 2:
            p.x = 2 * X - x;
            p.y = 2 * Yd - y;
            break;
        case 3:
            p.x = X + c - Y;
            p.y = Yd + X - x;
            break;
        default:
            break;
        }
    }
}

bool HrFontLoad(float sizeX, float sizeY) {
    fs::FsSelectDevice(0);
    fs::FsFindRecord found;
    int err = 0;
    if (fs::FsFindFirst(kBarcodeFont, found, fs::kTypeFont, err) < 0) fs::FsSelectDevice(1);
    const int result = FontLoad(PadName(kBarcodeFont).c_str(), sizeX, sizeY);
    fs::FsSelectDevice(0);
    if (result == kFontLoaded) return true;
    SetPrinterError(FontLoadError(result));
    return false;
}

bool HrPieceDraw(std::string_view piece, HrPoint at, int pitch, int rotation) {
    std::int32_t x = at.x;
    std::int32_t y = at.y;
    for (const char ch : piece) {
        FontReleaseGlyphs();
        GlyphBitmap glyph;
        // A character without contours (a blank) has nothing to draw; only refusals fail.
        if (FontGetGlyph(static_cast<unsigned char>(ch), glyph) < 0) {
            SetPrinterError(kErrorGlyph);
            return false;
        }
        glyphDraw(glyph, x, y, rotation);
        switch (rotation) {
        case 0:
            x += pitch;
            break;
        case 1:
            y += pitch;
            break;
        case 2:
            x -= pitch;
            break;
        default:
            y -= pitch;
            break;
        }
    }
    return true;
}

} // namespace vazi::emu
