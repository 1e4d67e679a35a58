// PDF417 barcode fields on the canvas: every bit module dots wide, every codeword row as high
// as the row height (in pieces of 16 dot rows), placed by the turn of the field and of the
// print, and the refusals that draw nothing.
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/pdf417/Pdf417.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <string>

using namespace vazi::emu;

namespace {

class Pdf417FieldTest : public ::testing::Test {
  protected:
    void SetUp() override { PrinterEmuStart(); }
    void TearDown() override { PrinterEmuStop(); }

    static int dotsSet() {
        int n = 0;
        for (auto w : TheCanvas.words)
            n += __builtin_popcount(w);
        return n;
    }
};

const std::string kText = "Lot 4711 best before 18.12.2027";

// The symbol the field draws, made again on its own.
Pdf417Params symbolOf(const std::string& text, const Pdf417Field& f) {
    Pdf417Params p;
    Pdf417Init(p);
    p.text = text;
    p.options = kPdf417UseErrorLevel;
    p.errorLevel = f.errorLevel;
    p.givenColumns = f.givenColumns;
    p.givenRows = f.givenRows;
    Pdf417Paint(p);
    return p;
}

TEST_F(Pdf417FieldTest, EveryBitAndRowLandsWhereTheTurnPutsIt) {
    struct Case {
        int printTurn; // SYSDEFROT
        int rotation;
        int module;
        int rowHeight;
    };
    const Case cases[] = {{0, 0, 2, 3},  {0, 1, 2, 3},  {0, 2, 2, 3},  {0, 3, 2, 3}, {0, 0, 1, 20},
                          {0, 1, 3, 20}, {0, 2, 1, 33}, {0, 3, 2, 17}, {2, 0, 2, 3}, {2, 1, 1, 20}};
    for (const Case& c : cases) {
        TheCanvas.Clear();
        SystemVariableSetNumber("SYSDEFROT", c.printTurn);
        Pdf417Field f;
        f.x = 600;
        f.y = 900;
        f.errorLevel = 2;
        f.rotation = c.rotation;
        f.module = c.module;
        f.rowHeight = c.rowHeight;
        PrinterErrorNumber = 0;
        Pdf417FieldDraw(kText, f);
        ASSERT_EQ(PrinterErrorNumber, 0);
        const Pdf417Params p = symbolOf(kText, f);
        const int r = (c.printTurn + c.rotation) % 4;
        const int X = c.printTurn == 2 ? kCanvasWidth - f.x : f.x;
        const int Y = c.printTurn == 2 ? kCanvasHeight - f.y : f.y;
        const int w = p.bitColumns * c.module;
        const int h = p.rows * c.rowHeight;
        int expected = 0;
        int wrong = 0;
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) {
                const int bit = u / c.module;
                const bool on =
                    (p.bits[static_cast<std::size_t>((v / c.rowHeight) * p.BytesPerRow() + bit / 8)] >>
                     (7 - bit % 8)) &
                    1;
                expected += on;
                const int x = r == 0 ? X + u : r == 1 ? X - 1 - v : r == 2 ? X - 1 - u : X + v;
                const int y = r == 0 ? Y + v : r == 1 ? Y + u : r == 2 ? Y - 1 - v : Y - 1 - u;
                wrong += TheCanvas.Dot(x, y) != on;
            }
        EXPECT_EQ(wrong, 0) << "turn " << c.printTurn << " rotation " << c.rotation << " height "
                            << c.rowHeight;
        EXPECT_EQ(dotsSet(), expected) << "nothing outside the symbol, rotation " << c.rotation;
    }
}

TEST_F(Pdf417FieldTest, TheFieldBoxGoesIntoBothCopiesOfTheFirstSegment) {
    for (int rotation = 0; rotation < 4; ++rotation) {
        TextSegment segment;
        Pdf417Field f;
        f.x = 700;
        f.y = 800;
        f.rotation = rotation;
        f.module = 2;
        f.rowHeight = 4;
        f.errorLevel = 1;
        f.firstSegment = &segment;
        Pdf417FieldDraw(kText, f);
        const Pdf417Params p = symbolOf(kText, f);
        const int w = p.bitColumns * 2;
        const int h = p.rows * 4;
        const SegmentBox expected = rotation == 0   ? SegmentBox{700, 800, 700 + w, 800 + h}
                                    : rotation == 1 ? SegmentBox{700 - h, 800, 700, 800 + w}
                                    : rotation == 2 ? SegmentBox{700 - w, 800 - h, 700, 800}
                                                    : SegmentBox{700, 800 - w, 700 + h, 800};
        for (const SegmentBox& box : segment.box) {
            EXPECT_EQ(box.x0, expected.x0) << rotation;
            EXPECT_EQ(box.y0, expected.y0) << rotation;
            EXPECT_EQ(box.x1, expected.x1) << rotation;
            EXPECT_EQ(box.y1, expected.y1) << rotation;
        }
    }
}

TEST_F(Pdf417FieldTest, RefusalsRaise1161AndDrawNothing) {
    struct Case {
        const char* what;
        std::string text;
        int module;
        int givenColumns;
        int givenRows;
    };
    const Case cases[] = {
        {"module 0", kText, 0, 0, 0},
        {"33 given columns", kText, 1, 33, 0},
        {"91 given rows", kText, 1, 0, 91},
        {"a row of 2,895 dots", kText, 5, 32, 0},
        {"501 bytes", std::string(501, 'A'), 1, 0, 0},
        {"31 codewords in 10 rows of 3", std::string(56, 'A'), 2, 5, 10},
    };
    for (const Case& c : cases) {
        TheCanvas.Clear();
        PrinterErrorNumber = 0;
        Pdf417Field f;
        f.x = 10;
        f.y = 10;
        f.module = c.module;
        f.rowHeight = 3;
        f.givenColumns = c.givenColumns;
        f.givenRows = c.givenRows;
        Pdf417FieldDraw(c.text, f);
        EXPECT_EQ(PrinterErrorNumber, 1161) << c.what;
        EXPECT_EQ(dotsSet(), 0) << c.what;
    }
    // The limits themselves are drawn.
    const Case accepted[] = {{"30 codewords in 10 rows of 3", std::string(54, 'A'), 2, 5, 10},
                             {"32 given columns, 90 given rows", kText, 2, 32, 90},
                             {"a row of 2,316 dots", kText, 4, 32, 3}};
    SystemVariableSetNumber("SYSNOOVERFLOWMSG", 1);
    for (const Case& c : accepted) {
        TheCanvas.Clear();
        PrinterErrorNumber = 0;
        Pdf417Field f;
        f.x = 10;
        f.y = 10;
        f.module = c.module;
        f.rowHeight = 3;
        f.givenColumns = c.givenColumns;
        f.givenRows = c.givenRows;
        Pdf417FieldDraw(c.text, f);
        EXPECT_EQ(PrinterErrorNumber, 0) << c.what;
        EXPECT_GT(dotsSet(), 0) << c.what;
    }
}

} // namespace
