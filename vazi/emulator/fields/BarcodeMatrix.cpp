#include "vazi/emulator/fields/BarcodeMatrix.h"

#include "vazi/emulator/fields/BarcodeLinear.h"
#include "vazi/emulator/fields/DataMatrix.h"
#include "vazi/emulator/fields/QrCode.h"
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/pdf417/Pdf417.h"
#include "vazi/emulator/preview/Canvas.h"

namespace vazi::emu {

void BarcodeMatrixDraw(std::string_view text, BarcodeFieldRecord& record) {
    const BarcodeTurn turn = BarcodeFieldTurn(record);
    MatrixRect rect;
    std::int32_t size = 0;
    std::int32_t result = 0;
    const int flags = kMatrixBits | kMatrixEncode;
    if (record.type == 20) {
        DataMatrixSettings s;
        s.format = record.ratio;
        s.level = record.humanReadable;
        s.rotation = turn.rotation;
        s.option = record.checkDigit != 0 ? 1 : 0;
        s.sizeGiven = record.reserved == 0;
        s.size1 = s.sizeGiven ? record.extra[0] : 0;
        s.size2 = s.sizeGiven ? record.height : 0;
        s.kitSetting = record.extra[1];
        s.moduleSize = record.module;
        std::int32_t kitError = 0;
        result =
            DataMatrixMake(text, turn.x, turn.y, size, s, kitError, flags, kMatrixToCanvas, nullptr, rect);
    } else {
        QrCodeSettings s;
        s.moduleSize = record.height;
        s.levelLetter = static_cast<char>(record.ratio);
        s.version = record.module;
        s.rotation = turn.rotation;
        s.modeLetter = static_cast<char>(record.checkDigit);
        s.caseFlag = record.reserved;
        result = QrCodeMake(text, turn.x, turn.y, size, s, flags, kMatrixToCanvas, nullptr, rect);
    }
    if (result >= -10 && result <= -1) SetPrinterError(2000 + result);
    if (turn.turned)
        rect = MatrixRect{kCanvasWidth - rect.x1, kCanvasHeight - rect.y1, kCanvasWidth - rect.x0,
                          kCanvasHeight - rect.y0};
    if (record.firstSegment)
        for (SegmentBox& box : record.firstSegment->box)
            box = SegmentBox{rect.x0, rect.y0, rect.x1, rect.y1};
}

void BarcodePdf417Draw(std::string_view text, BarcodeFieldRecord& record) {
    Pdf417Field field;
    field.x = record.x;
    field.y = record.y;
    field.errorLevel = record.ratio;
    field.rotation = record.rotation;
    field.rowHeight = record.height;
    field.module = record.module;
    field.givenColumns = record.reserved;
    field.givenRows = record.extra[0];
    field.firstSegment = record.firstSegment;
    Pdf417FieldDraw(text, field);
}

} // namespace vazi::emu
