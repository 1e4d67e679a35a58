// zxing-cpp reads back what the PDF417 fields draw: the compaction edge cases and texts of 1 to
// 500 bytes at every turn, and a wide symbol at module 5 with tall rows.
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/pdf417/Pdf417.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include "Pdf417Oracle.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vazi::emu;

namespace {

// A text of n bytes mixing capitals, lower case, punctuation, long and short digit runs,
// control and high bytes, so that every compaction and sub-mode takes part.
std::string mixedText(std::size_t n) {
    static const std::string pieces[] = {"PALLET ",
                                         "lot ",
                                         "0123456789012345678",
                                         " ",
                                         "\xC4\xD6\xDC",
                                         ", ",
                                         "#42/7 ",
                                         "\x01",
                                         "Best before: ",
                                         "12.2027",
                                         "~{x}|",
                                         "\r\n",
                                         "\x80\x81\x82\x83\x84\x85\x86\x87",
                                         "Aa"};
    std::string s;
    for (std::size_t i = 0; s.size() < n; ++i)
        s += pieces[i % std::size(pieces)];
    s.resize(n);
    return s;
}

class Pdf417Decode : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!pdf417oracle::available())
            GTEST_SKIP() << "zxing-cpp for Python (python3-zxing-cpp) is not installed";
        PrinterEmuStart();
    }
    void TearDown() override { PrinterEmuStop(); }
};

TEST_F(Pdf417Decode, EdgeCasesAndLengthsReadBackAtEveryTurn) {
    std::vector<std::string> texts = {"ABCDE",
                                      "AB1234567890123CD",
                                      "AB123456789012CD",
                                      "\x80\x81\x82\x83\x84\x85",
                                      "\x80\x81\x82\x83\x84\x85\x86",
                                      "123456789012",
                                      "AB\x80"
                                      "CD",
                                      "aB",
                                      "A!!!",
                                      "Lot 4711 best before 18.12.2027\r\nLine 2\twith tab ~{|}"};
    for (std::size_t n : {1, 2, 13, 50, 137, 300, 500})
        texts.push_back(mixedText(n));
    texts.push_back(std::string(500, '9'));

    testsupport::TempDir dir;
    std::vector<std::string> pictures;
    std::vector<std::string> expected;
    std::vector<std::string> labels;
    for (std::size_t t = 0; t < texts.size(); ++t)
        for (int rotation = 0; rotation < 4; ++rotation) {
            TheCanvas.Clear();
            PrinterErrorNumber = 0;
            TextSegment segment;
            Pdf417Field f;
            // A corner from which the symbol lies on the canvas at this turn.
            f.x = rotation == 0 || rotation == 3 ? 20 : kCanvasWidth - 20;
            f.y = rotation == 0 || rotation == 1 ? 20 : kCanvasHeight - 20;
            f.rotation = rotation;
            f.module = 2;
            f.rowHeight = 6;
            f.errorLevel = 2;
            f.firstSegment = &segment;
            Pdf417FieldDraw(texts[t], f);
            ASSERT_EQ(PrinterErrorNumber, 0) << "text " << t << " rotation " << rotation;
            const SegmentBox box = segment.box[0];
            const std::string path =
                (dir / ("s" + std::to_string(t) + "_" + std::to_string(rotation) + ".pbm")).string();
            pdf417oracle::writePicture(path, box.x1 - box.x0, box.y1 - box.y0,
                                       [&](int x, int y) { return TheCanvas.Dot(box.x0 + x, box.y0 + y); });
            pictures.push_back(path);
            expected.push_back(texts[t]);
            labels.push_back("text " + std::to_string(t) + " (" + std::to_string(texts[t].size()) +
                             " bytes) rotation " + std::to_string(rotation));
        }
    const auto read = pdf417oracle::read(dir, pictures);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(read[i], expected[i]) << labels[i];
}

TEST_F(Pdf417Decode, ThirtyColumnsAtModuleFiveWithRowsOfTwentyDots) {
    // Wider than a band (the field refuses it): the symbol itself, enlarged as a field would.
    Pdf417Params p;
    Pdf417Init(p);
    const std::string text = mixedText(400);
    p.text = text;
    p.options = kPdf417FixedColumns;
    p.columns = 30;
    Pdf417Paint(p);
    ASSERT_EQ(p.error, kPdf417NoError);
    ASSERT_EQ(p.columns, 30);
    testsupport::TempDir dir;
    const std::string path = (dir / "wide.pbm").string();
    const int module = 5;
    const int rowHeight = 20;
    pdf417oracle::writePicture(path, p.bitColumns * module, p.rows * rowHeight, [&](int x, int y) {
        const int bit = x / module;
        return ((p.bits[static_cast<std::size_t>((y / rowHeight) * p.BytesPerRow() + bit / 8)] >>
                 (7 - bit % 8)) &
                1) != 0;
    });
    EXPECT_EQ(pdf417oracle::read(dir, {path})[0], text);
}

} // namespace
