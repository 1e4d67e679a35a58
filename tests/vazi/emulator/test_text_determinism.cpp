// A format with texts, dates, times and counters must come out dot for dot the same on every
// run and every PC: three runs in a row, after another format, and with the German locale of
// a technician's PC in force (as the Qt program sets it from the environment).
#include "EmulatorRunning.h"
#include "SoftFont.h"
#include "support/GermanLocale.h"

#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;
using namespace std::string_literals;

const std::string kCharacters = "0123456789:.,-/ ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string textRecord(const std::string& x, const std::string& y, int rotation, const std::string& text) {
    return command("TCODES     " + x + y + "12" + std::to_string(rotation) + "00" + text);
}

// Dates, times, counters and plain texts in the four turns.
std::string dateCodeFormat() {
    return command("FCODES") + command("ETIME 31") + command("EDAY 54") + command("EMONTH 73") +
           command("EYEAR 63") + command("ECNT 40001,1,1,0,9999") + command("ESHIFT 00.5") +
           textRecord("0100", "0100", 0, "Best before \0DAY\0 \0MONTH\0 \0YEAR\0"s) +
           textRecord("0900", "0300", 1, "Time \0TIME\0 n.\0CNT\0"s) +
           textRecord("1100", "1500", 2, "Lot \0CNT\0/\0SHIFT\0"s) +
           textRecord("0200", "1900", 3, "Line 3, 0,5 kg") + command("K");
}

std::string otherFormat() {
    return command("FOTHER") + command("ECNT 40500,5,1,0,9999") + command("L001000100050000500020000") +
           textRecord("0300", "0400", 0, "Other \0CNT\0"s) + command("K");
}

// One run of a freshly started printer: the font, then each format drawn in turn; the canvas
// after the last one.
std::string run(const std::vector<std::pair<std::string, std::string>>& formats) {
    emu::PrinterEmuStart();
    send(softfont::download("CODES", 12, softfont::boxes(9, 14, 12, kCharacters)));
    for (const auto& [name, text] : formats) {
        emu::TheCanvas.Clear();
        send(text);
        EXPECT_EQ(emu::RenderFormatFile(emu::PadName(name), 0, 0), 0);
    }
    const auto bytes = emu::TheCanvas.Bytes();
    std::string canvas(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    emu::PrinterEmuStop();
    return canvas;
}

using testsupport::GermanLocale;

TEST(TextDeterminism, TheSameFormatDrawsTheSameDotsEveryTimeAndUnderAGermanLocale) {
    const std::pair<std::string, std::string> codes{"CODES", dateCodeFormat()};
    const std::pair<std::string, std::string> other{"OTHER", otherFormat()};
    const std::string first = run({codes});
    // Something of every field was drawn.
    EXPECT_GT(std::count_if(first.begin(), first.end(), [](char c) { return c != 0; }), 400);
    EXPECT_EQ(run({codes}), first);
    EXPECT_EQ(run({codes}), first);
    EXPECT_EQ(run({other, codes}), first);
    EXPECT_NE(run({other}), first);
    {
        GermanLocale german;
        ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing (scripts/setup.sh generates it)";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        EXPECT_EQ(run({codes}), first);
        EXPECT_EQ(run({other, codes}), first);
    }
}

// The preview itself, as the format editor asks for it: the bitmap file's bytes.
std::string preview(const std::string& formatText) {
    static testsupport::TempDir dir;
    const std::string format = (dir / "TVL.TMP").string();
    const std::string bitmap = (dir / "TVL.TMP.Bmp").string();
    testsupport::writeFile(format, formatText);
    std::array<std::int16_t, 6> o{};
    const emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
    EXPECT_EQ(emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1, out), 1000);
    return testsupport::readFile(bitmap);
}

TEST(TextDeterminism, ThePreviewBitmapIsTheSameEveryTimeAndUnderAGermanLocale) {
    const std::string codes = dateCodeFormat();
    const std::string first = preview(codes);
    ASSERT_GT(first.size(), 1000u);
    // The texts are drawn: without them the picture differs.
    EXPECT_NE(preview(command("FCODES") + command("L010001000050000500020000") + command("K")), first);
    EXPECT_EQ(preview(codes), first);
    EXPECT_EQ(preview(codes), first);
    EXPECT_NE(preview(otherFormat()), first);
    EXPECT_EQ(preview(codes), first);
    {
        GermanLocale german;
        ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing (scripts/setup.sh generates it)";
        EXPECT_EQ(preview(codes), first);
        EXPECT_EQ(preview(otherFormat()), preview(otherFormat()));
        EXPECT_EQ(preview(codes), first);
    }
}

} // namespace
