// A preview after a heavy one must not inherit anything from it: full text, segment and
// report pools, a full variable table, used-up shift-code tables, counted counters, global
// variables in their file and fonts in the cache all go with the start of the next preview.
#include "EmulatorRunning.h"

#include "support/TempDir.h"
#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/Variables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace emutest;
namespace emu = vazi::emu;
using namespace std::string_literals;

std::string digits(int value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), '0');
    return s;
}

std::string textRecord(int x, int y, int size, int rotation, const std::string& text) {
    return command("TPREVIEW   " + digits(x, 4) + digits(y, 4) + digits(size, 2) + std::to_string(rotation) +
                   "00" + text);
}

// A small date-code format whose picture depends on every piece of state a preview leaves:
// a local and a global counter, a shift code, a date and a time in the preview font.
std::string smallFormat() {
    return command("GEGCNT 40100,1,1,0,9999") + command("FSMALL") + command("ECNT 40001,1,1,0,9999") +
           command("ESHIFT 90600,1400,2200") + command("ETIME 31") + command("EDAY 54") +
           command("L001000100050000500020000") +
           textRecord(100, 200, 24, 0, "Lot \0CNT\0/\0GCNT\0 \0SHIFT\0"s) +
           textRecord(100, 400, 12, 0, "\0DAY\0 \0TIME\0"s) + textRecord(900, 300, 18, 1, "Line 3"s) +
           command("K");
}

// A format that fills every table: 120 text fields at many sizes, far more segments than the
// pool holds, the whole variable table with 20 counters and four shift codes, global variables
// and a report line.
std::string heavyFormat() {
    std::string f = command("GEGCNT 40500,7,1,0,9999") + command("GEPRICE 0249") + command("FHEAVY");
    for (int i = 0; i < 20; ++i)
        f += command("EC" + std::to_string(i) + " 4" + digits(i * 11, 4) + ",1," + std::to_string(i + 1) +
                     ",0,9999");
    for (int i = 0; i < 4; ++i)
        f += command("ES" + std::to_string(i) + " 90500,1300,2100");
    for (int i = 0; i < 76; ++i)
        f += command("EX" + std::to_string(i) + " 0text " + std::to_string(i));
    f += command("EOVER 0one too many");
    for (int i = 0; i < 121; ++i) {
        const int size = 8 + (i * 7) % 64;
        f += textRecord(20 + (i % 10) * 120, 40 + (i / 10) * 150, size, i % 4,
                        "F" + std::to_string(i) + " \0C"s + std::to_string(i % 20) + "\0 \0S"s +
                            std::to_string(i % 4) + "\0 \0GCNT\0"s);
    }
    f += command("Y12Report \0PRICE\0"s);
    return f + command("K") + command("DEPRICE");
}

struct Previewed {
    std::int32_t result = 0;
    std::string bitmap;
};

Previewed preview(testsupport::TempDir& dir, const std::string& formatText, std::int32_t initFlag = 1) {
    const std::string format = (dir / "TVL.TMP").string();
    const std::string bitmap = (dir / "TVL.TMP.Bmp").string();
    testsupport::writeFile(format, formatText);
    std::array<std::int16_t, 6> o{};
    const emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
    Previewed p;
    p.result = emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), initFlag, out);
    p.bitmap = testsupport::readFile(bitmap);
    return p;
}

TEST(PreviewStateReset, APreviewAfterOneThatFilledEveryTableIsTheSameFile) {
    testsupport::TempDir dir;
    const Previewed first = preview(dir, smallFormat());
    ASSERT_EQ(first.result, 1000);
    ASSERT_GT(first.bitmap.size(), 1000u);

    // The heavy format does fill the tables: seen in a printer left running after it.
    emu::PrinterEmuStart();
    const Previewed heavy = preview(dir, heavyFormat(), 0);
    ASSERT_EQ(heavy.result, 1000);
    EXPECT_NE(heavy.bitmap, first.bitmap);
    EXPECT_EQ(emu::TextFieldPoolCount(), emu::kTextFieldPoolSize);
    EXPECT_EQ(emu::TextSegmentPoolCount(), emu::kTextSegmentPoolSize);
    EXPECT_EQ(emu::VarTable(0, 1), nullptr) << "a free variable record is left";
    EXPECT_NE(emu::PrinterErrorNumber, 0);
    emu::PrinterEmuStop();

    const Previewed second = preview(dir, smallFormat());
    EXPECT_EQ(second.result, 1000);
    EXPECT_EQ(second.bitmap, first.bitmap) << "the second preview inherited state from the heavy one";

    // The heavy format itself comes out the same when previewed again.
    EXPECT_EQ(preview(dir, heavyFormat()).bitmap, heavy.bitmap);
    EXPECT_EQ(preview(dir, smallFormat()).bitmap, first.bitmap);
    EXPECT_FALSE(emu::PrinterEmuRunning());
}

} // namespace
