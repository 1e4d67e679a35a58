#include "vazi/emulator/fields/BarcodeField.h"

#include "vazi/emulator/fields/BarcodeLinear.h"
#include "vazi/emulator/fields/BarcodeMatrix.h"
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/Variables.h"

#include <string>

namespace vazi::emu {

namespace {

std::array<BarcodeFieldRecord, kBarcodeFieldPoolSize> pool;
int used = 0;
BarcodeBand band{};

// The longest text joined again for a redraw.
constexpr std::size_t kRedrawTextLimit = 1999;

std::uint8_t byteField(FieldCursor& c, std::size_t digits) {
    return static_cast<std::uint8_t>(ReadNumberField(c, digits));
}

std::uint8_t charField(FieldCursor& c) {
    return static_cast<std::uint8_t>(ReadCharField(c));
}

// The header checks; the printer error of the first that fails, 0 when all pass.
std::int32_t headerError(const BarcodeFieldRecord& r) {
    if (r.type == 20 || r.type == 22) return r.rotation > 3 ? kErrorBarcodeRotation : 0;
    if (r.type == 21) return 0;
    if (r.type > 16) return kErrorBarcodeType;
    if (r.rotation > 3) return kErrorBarcodeRotation;
    if (r.module > 9) return kErrorBarcodeModule;
    if (r.ratio > 2) return kErrorBarcodeRatio;
    if (r.humanReadable > 1) return kErrorBarcodeHumanReadable;
    if (r.checkDigit > 1) return kErrorBarcodeCheckDigit;
    if (r.reserved != 0) return kErrorBarcodeReserved;
    return 0;
}

template <typename Visit> void forEachSegment(const BarcodeFieldRecord& r, Visit visit) {
    for (TextSegment* s = r.firstSegment; s; s = s->next) {
        visit(*s);
        if (s == r.lastSegment) break;
    }
}

} // namespace

BarcodeBand& BarcodeBandBuffer() {
    return band;
}

BarcodeFieldRecord* BarcodeFieldPoolTake(bool reset) {
    if (reset) {
        pool.fill(BarcodeFieldRecord{});
        used = 0;
        return nullptr;
    }
    if (used >= kBarcodeFieldPoolSize) {
        SetPrinterError(kErrorBarcodePoolFull);
        return nullptr;
    }
    BarcodeFieldRecord& r = pool[static_cast<std::size_t>(used++)];
    r = BarcodeFieldRecord{};
    return &r;
}

int BarcodeFieldCount() {
    return used;
}

BarcodeFieldRecord& BarcodeFieldAt(int index) {
    return pool.at(static_cast<std::size_t>(index));
}

void ReadBarcodeRecord(FieldCursor& c, BarcodeFieldRecord& r) {
    r = BarcodeFieldRecord{};
    r.type = static_cast<std::int8_t>(ReadNumberField(c, 2));
    r.x = ReadNumberField(c, 4);
    r.y = ReadNumberField(c, 4);
    r.areaMode = CurrentArea.mode;
    r.areaIndex = CurrentArea.index;
    switch (r.type) {
    case 20:
        r.ratio = byteField(c, 2);         // format
        r.humanReadable = byteField(c, 1); // level
        r.rotation = byteField(c, 1);
        r.checkDigit = byteField(c, 1);   // option flag
        r.reserved = byteField(c, 1);     // automatic size
        r.extra[0] = byteField(c, 2);     // size 1
        r.height = ReadNumberField(c, 2); // size 2
        r.extra[1] = byteField(c, 2);     // kit setting
        r.module = byteField(c, 2);
        break;
    case 21:
        r.ratio = byteField(c, 2); // error level
        r.rotation = byteField(c, 1);
        r.humanReadable = byteField(c, 1);
        r.checkDigit = byteField(c, 1);
        r.height = ReadNumberField(c, 2); // row height
        r.module = byteField(c, 2);
        r.reserved = byteField(c, 2); // given columns
        r.extra[0] = byteField(c, 2); // given rows
        break;
    case 22:
        r.height = ReadNumberField(c, 4); // module size
        r.ratio = charField(c);           // error-correction letter
        r.module = byteField(c, 2);       // version
        r.rotation = byteField(c, 1);
        r.humanReadable = byteField(c, 1);
        r.checkDigit = charField(c);  // mode letter
        r.reserved = byteField(c, 1); // case flag
        break;
    default:
        r.height = ReadNumberField(c, 4);
        r.rotation = byteField(c, 1);
        r.module = byteField(c, 1);
        r.ratio = byteField(c, 1);
        r.humanReadable = byteField(c, 1);
        r.checkDigit = byteField(c, 1);
        r.reserved = byteField(c, 1);
        break;
    }
}

void BarcodeFieldParse(std::string_view text, BarcodeFieldRecord& record) {
    CurrentArea = AreaPair{record.areaMode, record.areaIndex};
    if (const std::int32_t error = headerError(record)) {
        SetPrinterError(error);
        return;
    }
    TextSegment* first = nullptr;
    TextSegment* last = nullptr;
    const bool built = TextSegmentsBuild(text.data(), text.size(), first, last);
    record.firstSegment = first;
    record.lastSegment = last;
    if (!built) return;
    std::string whole;
    forEachSegment(record, [&](TextSegment& s) { whole += s.text; });
    BarcodeFieldDraw(whole, record);
    forEachSegment(record, [](TextSegment& s) { s.drawState = 3; });
}

void BarcodeFieldDraw(std::string_view text, BarcodeFieldRecord& record) {
    switch (record.type) {
    case 20:
    case 22:
        BarcodeMatrixDraw(text, record);
        break;
    case 21:
        BarcodePdf417Draw(text, record);
        break;
    default:
        BarcodeLinearDraw(text, record);
        break;
    }
}

void BarcodeRedraw(int boxCopy) {
    const std::size_t copy = boxCopy == 1 ? 1 : 0;
    for (int i = 0; i < used; ++i) {
        BarcodeFieldRecord& r = pool[static_cast<std::size_t>(i)];
        bool changed = false;
        forEachSegment(r, [&](TextSegment& s) { changed = changed || s.changed; });
        if (!changed || !r.firstSegment) continue;
        CurrentArea = AreaPair{r.areaMode, r.areaIndex};
        const SegmentBox& box = r.firstSegment->box[copy];
        CanvasClearRect(box.x0, box.y0, box.x1, box.y1);
        std::string whole;
        forEachSegment(r, [&](TextSegment& s) {
            if (s.kind == 1 && s.variable && s.variable->kind == 'A') {
                const char* piece = nullptr;
                std::size_t length = 0;
                while (whole.size() < kRedrawTextLimit && VariableExpand(s.variable, piece, length) == 1)
                    whole.append(piece, std::min(length, kRedrawTextLimit - whole.size()));
                VariableExpand(nullptr, piece, length);
            } else if (whole.size() < kRedrawTextLimit) {
                whole.append(std::string_view(s.text).substr(0, kRedrawTextLimit - whole.size()));
            }
            s.changed = 0;
        });
        BarcodeFieldDraw(whole, r);
    }
}

} // namespace vazi::emu
