// Two-dimensional barcode fields drawn into the Canvas: Data Matrix and QR Code read back by
// dmtxread and zbarimg at every rotation, on a plain and on a turned label; the field box; the
// writers' refusals as printer errors.
#include "BarcodeCanvas.h"
#include "EmulatorRunning.h"

#include "vazi/emulator/fields/BarcodeField.h"
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace emu = vazi::emu;

constexpr const char* kText = "LOT 4711 BEST BEFORE 2027-03";

emu::BarcodeFieldRecord dataMatrixField(int rotation, int format = 13, int module = 4) {
    emu::BarcodeFieldRecord r;
    r.type = 20;
    r.x = 300;
    r.y = 400;
    r.ratio = static_cast<std::uint8_t>(format);
    r.humanReadable = 1; // level
    r.rotation = static_cast<std::uint8_t>(rotation);
    r.reserved = 1; // automatic size
    r.extra[1] = 1; // kit setting
    r.module = static_cast<std::uint8_t>(module);
    return r;
}

emu::BarcodeFieldRecord qrField(int rotation, int module = 4) {
    emu::BarcodeFieldRecord r;
    r.type = 22;
    r.x = 300;
    r.y = 400;
    r.height = module;
    r.ratio = 'M';
    r.rotation = static_cast<std::uint8_t>(rotation);
    r.checkDigit = 'b';
    return r;
}

class MatrixFields : public emutest::RunningPrinter,
                     public ::testing::WithParamInterface<std::tuple<int, bool>> {
  protected:
    void SetUp() override {
        emutest::RunningPrinter::SetUp();
        emu::TheCanvas.Clear();
        emu::PrinterErrorNumber = 0;
        if (std::get<1>(GetParam())) emu::SystemVariableSetNumber("SYSDEFROT", 2);
    }
    std::string picture() const { return (dir.path() / "field.pbm").string(); }
    // The field box must cover the printed dots, in the label's own (unturned) coordinates.
    void expectBoxCoversPrint(const emu::TextSegment& segment) {
        barcodecanvas::Box p = barcodecanvas::printedBox();
        ASSERT_FALSE(p.empty());
        if (std::get<1>(GetParam()))
            p = barcodecanvas::Box{emu::kCanvasWidth - p.x1, emu::kCanvasHeight - p.y1,
                                   emu::kCanvasWidth - p.x0, emu::kCanvasHeight - p.y0};
        for (const emu::SegmentBox& box : segment.box) {
            EXPECT_EQ(box.x0, p.x0);
            EXPECT_EQ(box.y0, p.y0);
            EXPECT_EQ(box.x1, p.x1);
            EXPECT_EQ(box.y1, p.y1);
        }
    }
    testsupport::TempDir dir;
};

TEST_P(MatrixFields, DataMatrixReadsBackAndItsBoxIsWhereItIsPrinted) {
    if (!matrixoracle::have("dmtxread")) GTEST_SKIP() << "dmtxread (package dmtx-utils) is not installed";
    emu::TextSegment segment;
    emu::BarcodeFieldRecord r = dataMatrixField(std::get<0>(GetParam()));
    r.firstSegment = r.lastSegment = &segment;
    emu::BarcodeFieldDraw(kText, r);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    expectBoxCoversPrint(segment);
    barcodecanvas::writePrinted(picture());
    EXPECT_EQ(matrixoracle::dmtxread(picture()), kText);
}

TEST_P(MatrixFields, QrCodeReadsBackAndItsBoxIsWhereItIsPrinted) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    emu::TextSegment segment;
    emu::BarcodeFieldRecord r = qrField(std::get<0>(GetParam()));
    r.firstSegment = r.lastSegment = &segment;
    emu::BarcodeFieldDraw(kText, r);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    expectBoxCoversPrint(segment);
    barcodecanvas::writePrinted(picture());
    EXPECT_EQ(matrixoracle::zbarimg(picture()), kText);
}

INSTANTIATE_TEST_SUITE_P(EveryRotation, MatrixFields,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Bool()));

using MatrixFieldErrors = emutest::RunningPrinter;

TEST_F(MatrixFieldErrors, WriterRefusalsBecomePrinterErrorsAndDrawNothing) {
    struct Case {
        emu::BarcodeFieldRecord record;
        std::int32_t error;
    };
    const std::vector<Case> cases{
        {dataMatrixField(0, 0), 1997},     // an old format: the kit refuses it
        {dataMatrixField(0, 14), 1995},    // no such format
        {dataMatrixField(0, 13, 0), 1991}, // module size 0
        {qrField(0, 0), 1991},             // module size 0
    };
    for (Case c : cases) {
        emu::TheCanvas.Clear();
        emu::PrinterErrorNumber = 0;
        emu::BarcodeFieldDraw(kText, c.record);
        EXPECT_EQ(emu::PrinterErrorNumber, c.error) << int(c.record.type) << " " << int(c.record.ratio);
        EXPECT_TRUE(barcodecanvas::printedBox().empty());
    }
}

using StoredFormat = emutest::RunningPrinter;

// A stored format's B records are drawn as they are read, with the variables of the format put
// into their texts; the 21st barcode record raises 1047 and the records behind it are read.
TEST_F(StoredFormat, BarcodeRecordsAreDrawnWithTheirVariables) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    using namespace std::string_literals;
    emutest::send(emutest::command("FCODES") + emutest::command("ELOT 0L-4711") +
                  emutest::command("B2200500060"
                                   "0005"
                                   "Q"
                                   "00"
                                   "0"
                                   "0"
                                   "b"
                                   "0"
                                   "Lot \0LOT\0 packed"s) +
                  emutest::command("K"));
    emu::TheCanvas.Clear();
    emu::PrinterErrorNumber = 0;
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("CODES"), 0, 0), 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    ASSERT_EQ(emu::BarcodeFieldCount(), 1);
    const emu::BarcodeFieldRecord& r = emu::BarcodeFieldAt(0);
    ASSERT_NE(r.firstSegment, nullptr);
    EXPECT_EQ(r.firstSegment->next->drawState, 3);
    EXPECT_EQ(r.lastSegment->drawState, 3);
    testsupport::TempDir dir;
    const std::string picture = (dir.path() / "qr.pbm").string();
    barcodecanvas::writePrinted(picture);
    EXPECT_EQ(matrixoracle::zbarimg(picture), "Lot L-4711 packed");

    std::string many = emutest::command("FMANY");
    for (int i = 0; i < 21; ++i)
        many += emutest::command("B20" + oracle::digits(10 + 40 * i, 4) +
                                 "0100"
                                 "13"
                                 "1"
                                 "0"
                                 "0"
                                 "1"
                                 "00"
                                 "00"
                                 "01"
                                 "02" +
                                 std::to_string(i));
    many += emutest::command("ELATE 0x") + emutest::command("K");
    emutest::send(many);
    emu::PrinterErrorNumber = 0;
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("MANY"), 0, 0), 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 1047);
    EXPECT_EQ(emu::BarcodeFieldCount(), 20);
    EXPECT_NE(emu::VariableFind("LATE", 0), nullptr);
}

} // namespace
