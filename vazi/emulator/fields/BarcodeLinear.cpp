// Linear barcode fields: one row of bars from the 1-D layer, replicated in bands of 16 rows,
// the guard bars of EAN and UPC symbols extended below, and the human-readable line.
#include "vazi/emulator/fields/BarcodeLinear.h"

#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/fonts/FontEngine.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/linear/BarcodeKit.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vazi::emu {

namespace {

constexpr std::array<int, 17> kKitCodes{4, 3, 8, 1, 2, 5, 8, 7, 6, 9, 11, 12, 13, 14, 15, 2, 2};

// Draws u rows of the pattern row at rotation r from the offsets given. Sideways, the rows of
// a band become its columns, which the Canvas widens by at most four; so there the pattern is
// copied into as many band rows as the band is thick instead of being magnified.
void barsDraw(BarcodeBand& band, int patternRow, int columns, int r, int u, int dx, int dy, std::int32_t X,
              std::int32_t Y) {
    std::uint16_t* pattern = band.data() + patternRow * kBandStride;
    BarcodeBandsForEach(r, u, dx, dy, [&](int v, int bx, int by) {
        if (r == 0 || r == 2) {
            CanvasBlit(band.data(), kBandStride, columns, 1, v, r, X + bx, Y + by, 1);
            return;
        }
        const int firstRow = r == 1 ? kBandRows - v : 0;
        for (int row = firstRow; row < firstRow + v; ++row)
            if (row != patternRow) std::copy_n(pattern, columns, band.data() + row * kBandStride);
        CanvasBlit(band.data(), kBandStride, columns, 1, 1, r, X + bx, Y + by, 1);
        for (int row = firstRow; row < firstRow + v; ++row)
            if (row != patternRow) std::fill_n(band.data() + row * kBandStride, columns, std::uint16_t{0});
    });
}

int textLength(const std::string& s) {
    return static_cast<int>(s.size());
}

} // namespace

BarcodeTurn BarcodeFieldTurn(const BarcodeFieldRecord& record) {
    const int printTurn = ((SystemVariableGet("SYSDEFROT") + SystemVariableGet("ROTATE")) % 4 + 4) % 4;
    BarcodeTurn t;
    t.rotation = (printTurn + record.rotation) % 4;
    t.turned = printTurn == 2;
    t.x = t.turned ? kCanvasWidth - record.x : record.x;
    t.y = t.turned ? kCanvasHeight - record.y : record.y;
    return t;
}

int BarcodeKitCode(int type) {
    return type >= 0 && type < static_cast<int>(kKitCodes.size()) ? kKitCodes[static_cast<std::size_t>(type)]
                                                                  : 0;
}

GuardCounts BarcodeGuards(int type) {
    switch (type) {
    case 0:
    case 1:
        return GuardCounts{3, 3, 3};
    case 3:
        return GuardCounts{10, 3, 10};
    case 4:
    case 15:
    case 16:
        return GuardCounts{3, 0, 5};
    default:
        return GuardCounts{};
    }
}

bool BarcodeHasGuards(int type) {
    return type == 0 || type == 1 || type == 3 || type == 4 || type == 15 || type == 16;
}

void GuardRowBuild(std::uint16_t* row, int width, int module, const GuardCounts& guards) {
    const int words = (width + 15) / 16;
    const int left = module * guards.left;
    const int centre = module * guards.centre;
    const int centreStart = width / 2 - centre / 2;
    const int right = width - module * guards.right;
    for (int dot = 0; dot < words * 16; ++dot) {
        const bool keep =
            dot < width && (dot < left || (dot >= centreStart && dot < centreStart + centre) || dot >= right);
        if (!keep) row[dot / 16] &= static_cast<std::uint16_t>(~(0x8000u >> (dot % 16)));
    }
}

void BarcodeBandsForEach(int rotation, int u, int dx, int dy,
                         const std::function<void(int rows, int dx, int dy)>& band) {
    while (u > 0) {
        band(std::min(u, 16), dx, dy);
        const int back = u - 16 >= 16 ? 16 : u - 16;
        switch (rotation) {
        case 0:
            dy += 16;
            break;
        case 1:
            dx -= back;
            break;
        case 2:
            dy -= back;
            break;
        default:
            dx += 16;
            break;
        }
        u -= 16;
    }
}

void BarcodeLinearDraw(std::string_view text, BarcodeFieldRecord& record) {
    const int kitCode = BarcodeKitCode(record.type);
    if (kitCode == 0) {
        SetPrinterError(kErrorBarcodeType);
        return;
    }
    BarcodeKitState& kit = BarcodeKit();
    kit.moduleDots = record.module;
    kit.wideSelector = 3 - record.ratio;
    kit.upcENumberSystem = record.type == 15 ? 1 : record.type == 16 ? 2 : 0;
    kit.checkDigit = 0;
    kit.secondCheckDigit = 0;
    const bool humanReadable = record.humanReadable == 1;
    const bool guardsPlanned = humanReadable && BarcodeHasGuards(record.type);
    const GuardCounts guards = BarcodeGuards(record.type);

    const BarcodeTurn turn = BarcodeFieldTurn(record);
    const int r = turn.rotation;
    const std::int32_t X = turn.x;
    std::int32_t Y = turn.y;
    BarcodeBand& band = BarcodeBandBuffer();
    band.fill(0);
    const int patternRow = r == 0 || r == 3 ? 0 : kBandRows - 1;
    int dx = 0, dy = 0;
    if (r == 1 && record.height < 16) dx = 16 - record.height;
    if (r == 2 && record.height < 16) dy = 16 - record.height;
    std::int32_t H = record.height;
    const bool doubled = SystemVariableGet("SYSCODOUBLE") != 0;
    if (doubled) {
        if (r == 0 || r == 2)
            H /= 2;
        else
            kit.moduleDots /= 2;
        Y /= 2;
    }

    // The 1-D layer reads a C string.
    const std::string kitText(text.substr(0, text.find('\0')));
    BarcodeKitSetSlot(0, 180, 100, 100);
    const int W = BarcodeMeasure(kitCode, kitText.c_str(), "", 0, 0, 1, record.checkDigit, 1);
    if (W < 0) {
        SetPrinterError(kErrorBarcodeRefused);
        return;
    }
    if (W > kBarcodeMaxWidth) {
        SetPrinterError(kErrorBarcodeTooWide);
        return;
    }
    BarcodeKitSetSlot(0, 180, 100, 100);
    std::uint16_t* pattern = band.data() + patternRow * kBandStride;
    const int n = BarcodeRender(reinterpret_cast<std::uint8_t*>(pattern), kBandStride * 2, kitCode,
                                kitText.c_str(), "", 0, 0, 1, record.checkDigit, 1);
    if (n < 0) {
        SetPrinterError(kErrorBarcodeRefused);
        return;
    }
    SwapBytesInWords(pattern, static_cast<std::size_t>(std::min((n + 1) / 2, kBandStride)));
    const int columns = (W + 15) / 16;
    barsDraw(band, patternRow, columns, r, H, dx, dy, X, Y);

    HrPieces pieces;
    if (humanReadable)
        pieces =
            HrTextPieces(record.type, text, record.checkDigit != 0, kit.checkDigit, kit.secondCheckDigit);
    const bool guardsDrawn = guardsPlanned && pieces.matched;
    if (guardsDrawn) {
        int p = kit.moduleDots * 20 / 4;
        if (doubled && (r == 0 || r == 2)) p /= 2;
        GuardRowBuild(pattern, W, kit.moduleDots, guards);
        int gx = 0, gy = 0;
        switch (r) {
        case 0:
            gy = H;
            break;
        case 1:
            gx = p < 16 ? 16 - p - record.height : -record.height;
            break;
        case 2:
            gy = p < 16 ? 16 - p - H : -H;
            break;
        default:
            gx = record.height;
            break;
        }
        barsDraw(band, patternRow, columns, r, p, gx, gy, X, Y);
    }

    std::int32_t boxBottom = record.height;
    std::int32_t boxLeft = 0;
    std::int32_t boxWidth = W;
    if (humanReadable) {
        const HrFontSizes sizes = HrTextFontSizes(record.module, record.rotation, doubled);
        const double resolution = SystemVariableReal("PRESOL");
        FontSetResolution(static_cast<float>(resolution));
        if (!HrFontLoad(sizes.mainX, sizes.mainY)) return;

        HrGeometry g;
        g.type = record.type;
        g.x = record.x;
        g.y = record.y;
        g.height = record.height;
        g.rotation = record.rotation;
        g.module = record.module;
        g.kitModule = kit.moduleDots;
        g.width = W;
        g.guardsDrawn = guardsDrawn;
        g.mainLength = textLength(pieces.main);
        g.mainSize = sizes.main;
        g.doubled = doubled;
        g.resolution = resolution;
        HrPoints points = HrTextPlace(g);
        const std::int32_t baseline = points[0].y;
        const HrPoint& end = points[1].present ? points[1] : points[3];
        const int pitch = pieces.main.empty() ? 0 : (end.x - points[0].x) / textLength(pieces.main);
        HrTextRotate(points, record.rotation, record.x, record.y, doubled, baseline);

        if (!HrPieceDraw(pieces.main, points[0], pitch, record.rotation)) return;
        if (points[2].present && !HrPieceDraw(pieces.second, points[2], pitch, record.rotation)) return;
        if (!pieces.third.empty() || !pieces.fourth.empty()) {
            if ((record.type == 3 || record.type == 15 || record.type == 16) &&
                !HrFontLoad(sizes.secondX, sizes.secondY))
                return;
            if (!HrPieceDraw(pieces.third, points[5], pitch, record.rotation)) return;
            if (!HrPieceDraw(pieces.fourth, points[4], -pitch, record.rotation)) return;
        }
        boxBottom = baseline - record.y;
        if (!pieces.fourth.empty()) boxLeft = -(textLength(pieces.fourth) + 1) * std::abs(pitch);
        if (!pieces.third.empty()) boxWidth += (textLength(pieces.third) + 1) * std::abs(pitch);
    }

    if (!record.firstSegment) return;
    const std::int32_t x = record.x;
    const std::int32_t y = record.rotation < 2 ? record.y : Y;
    SegmentBox box;
    switch (record.rotation) {
    case 0:
        box = SegmentBox{x + boxLeft, y, x + boxWidth, y + boxBottom};
        break;
    case 1:
        box = SegmentBox{x - boxBottom, y + boxLeft, x, y + boxWidth};
        break;
    case 2:
        box = SegmentBox{x - boxWidth, y - boxBottom, x - boxLeft, y};
        break;
    default:
        box = SegmentBox{x, y - boxWidth, x + boxBottom, y - boxLeft};
        break;
    }
    record.firstSegment->box[0] = box;
    record.firstSegment->box[1] = box;
}

} // namespace vazi::emu
