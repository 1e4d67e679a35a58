// The format file feeder: which files count as formats, how lines are cut and which go to the
// printer, payload sizes, the font rewrite of text records, and bad input that must end in an
// error number without a hang.
#include "EmulatorRunning.h"
#include "ImageOracle.h"

#include "vazi/commands/FileHelper.h"
#include "vazi/commands/ResourceBlob.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/preview/FormatFeeder.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <array>

namespace {

using namespace emutest;
namespace emu = vazi::emu;
using oracle::line;

struct BeginCase {
    const char* what;
    std::string text;
    int isFormat;
};

class FormatBegins : public ::testing::TestWithParam<BeginCase> {};

TEST_P(FormatBegins, OnlyACommandOfMoreThanOneLine) {
    EXPECT_EQ(emu::FormatBeginsWithCommand(GetParam().text, GetParam().text.size()), GetParam().isFormat);
}

INSTANTIATE_TEST_SUITE_P(Feeder, FormatBegins,
                         ::testing::Values(BeginCase{"plain",
                                                     "\x1b"
                                                     "0FA\r\n\x1b"
                                                     "0K\r\n",
                                                     1},
                                           BeginCase{"crlfCrlfFirst",
                                                     "\r\n\r\n\x1b"
                                                     "0FA\r\n\x1b"
                                                     "0K\r\n",
                                                     0},
                                           BeginCase{"oneCrlfFirst",
                                                     "\r\n\x1b"
                                                     "0FA\r\n\x1b"
                                                     "0K\r\n",
                                                     1},
                                           BeginCase{"addressed",
                                                     "\x1b"
                                                     "12,0FA\r\n\x1b"
                                                     "12,0K\r\n",
                                                     1},
                                           BeginCase{"oneLine",
                                                     "\x1b"
                                                     "0FA\r\n",
                                                     0},
                                           BeginCase{"capitalWithoutEsc", "Format text\r\nmore\r\n", 0},
                                           BeginCase{"lowerLetter",
                                                     "\x1b"
                                                     "0fA\r\n\x1b"
                                                     "0K\r\n",
                                                     0},
                                           BeginCase{"empty", "", 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Feeder, LinesEndOnceAtAnyPairOfLineEnds) {
    const std::string text = "a\r\nb\n\rc\r\rd\n\ne\nf";
    std::vector<std::string> lines;
    std::size_t position = 0;
    while (std::size_t n = emu::ReadCommandLine(text, position, text.size()))
        lines.push_back(text.substr(position - n, n));
    EXPECT_EQ(lines, (std::vector<std::string>{"a\r\n", "b\n\r", "c\r\r", "d\n\n", "e\n", "f"}));
}

TEST(Feeder, FieldsOfTheFeedersOwnReading) {
    EXPECT_EQ(emu::CommandLetterIndex("\x1b"
                                      "0FA\r\n",
                                      6),
              2u);
    EXPECT_EQ(emu::CommandLetterIndex("\x1b"
                                      "0F",
                                      3),
              1u);
    EXPECT_EQ(emu::CommandLetterIndex("\x1b"
                                      "12,0F",
                                      6),
              5u);
    EXPECT_EQ(emu::CommandLetterIndex("no esc", 6), 0u);
    EXPECT_EQ(emu::PayloadSizeAfterH("\x1b"
                                     "0H" +
                                         emu::PadName("NAME") + "9000100\r\n",
                                     26),
              100);
    EXPECT_EQ(emu::PayloadSizeAfterH("\x1b"
                                     "0HSHORT",
                                     8),
              0);
    EXPECT_EQ(emu::PayloadSizeAtLineEnd("\x1b"
                                        "0VLOGO      001000010000123\r\n",
                                        29),
              123);
    EXPECT_EQ(emu::PayloadSizeAtLineEnd("\r\n12345\r\n", 9), 0);
    EXPECT_EQ(emu::PreviewFormatName("\x1b"
                                     "0FMY_FORMAT 1-x\r\n",
                                     17),
              "MY_FORMAT 1");
    EXPECT_EQ(emu::TextAfterMarker("SYSRBARST 3\r\n", "SYSRBARST"), "");
    EXPECT_EQ(emu::TextAfterMarker("\x1b"
                                   "0XSYSRBARST 3\r\n",
                                   "SYSRBARST"),
              " 3\r\n");
}

TEST(Feeder, TextRecordsAreRewrittenToThePreviewFont) {
    const std::string t = "\x1b"
                          "0TCOURIER   0010002012011Hello\r\n";
    emu::TextRecord record;
    ASSERT_TRUE(emu::PreviewRecordFontName(t, t.size(), record));
    EXPECT_EQ(emu::TrimName(record.fontName), "COURIER");
    EXPECT_EQ(record.option2, 1);
    record.fontName = emu::PadName("ARIAL");
    record.option2 = 0;
    EXPECT_EQ(emu::PreviewRebuildFontCommand(t, t.size(), record), "\x1b"
                                                                   "0TARIAL     0010002012010Hello\r\n");
    // Too short for the rewrite: fed as it stands.
    const std::string shortLine = "\x1b"
                                  "0TCOURIER\r\n";
    EXPECT_EQ(emu::PreviewRebuildFontCommand(shortLine, shortLine.size(), record), shortLine);
}

class FeederRoad : public ::testing::Test {
  protected:
    void TearDown() override { emu::PrinterEmuStop(); }
    // Previews text with flag 0 on a fresh printer, which stays running for inspection.
    std::int32_t preview(const std::string& text, std::array<std::int16_t, 6>* outputs = nullptr) {
        testsupport::writeFile(format, text);
        std::array<std::int16_t, 6> local{};
        auto& o = outputs ? *outputs : local;
        emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
        emu::PrinterEmuStart();
        return emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 0, out);
    }
    testsupport::TempDir dir;
    std::string format = (dir / "TVL.TMP").string();
    std::string bitmap = (dir / "TVL.TMP.Bmp").string();
};

TEST_F(FeederRoad, NoFormatGives1063WithAllOutputsZeroAndNoBitmap) {
    for (const std::string& text : {std::string("\r\n\r\n\x1b"
                                                "0FA\r\n\x1b"
                                                "0K\r\n"),
                                    std::string("\x1b"
                                                "0FA\r\n"),
                                    std::string("Hello\r\nWorld\r\n")}) {
        std::array<std::int16_t, 6> out{};
        out.fill(-1);
        EXPECT_EQ(preview(text, &out), 1063);
        EXPECT_EQ(out, (std::array<std::int16_t, 6>{0, 0, 0, 0, 0, 0}));
        EXPECT_FALSE(vazi::PathPresent(bitmap));
    }
}

TEST_F(FeederRoad, AnHOf100BytesSkips101AndSysrbarstReachesTheDrawing) {
    const std::string payload = "\x1b" + std::string(50, 'F') + "\r\n" + std::string(48, '\x1b');
    const std::string text = line("H" + emu::PadName("DATA") + "9000100") + payload + line("FFMT") +
                             line("XSYSRBARST 3") + oracle::lineBox(10, 10, 20, 20, 0, 0) + line("K");
    EXPECT_EQ(preview(text), 1000);
    EXPECT_EQ(readWhole("DATA", 9), payload.substr(1));
    // The X line never reaches the printer; its number was the character set while drawing,
    // and the default came back after it.
    EXPECT_EQ(readWhole("FMT", 4), "\x1b"
                                   "0FFMT\n"
                                   "\x1b"
                                   "0L0010001000200020"
                                   "00000000\n\x1b"
                                   "0K\n");
    EXPECT_EQ(emu::SystemVariableGet("SYSCHARSET"), 1252);
}

TEST_F(FeederRoad, ATextRecordDownloadsThePreviewFontAsArial) {
    const std::string text = line("FFMT") + line("TCOURIER   0010002012011Hello") +
                             line("TTIMES     0010006012010World") + oracle::lineBox(10, 10, 20, 20, 0, 0) +
                             line("K");
    EXPECT_EQ(preview(text), 1000);
    const std::string font = readWhole("ARIAL", 3);
    vazi::ResourceBlob blob(256, 1009, "ARIAL");
    ASSERT_GT(blob.Load(), 0u);
    ASSERT_EQ(font.size(), 23 + blob.Bytes().size());
    EXPECT_EQ(font.substr(23), std::string(blob.Bytes().begin(), blob.Bytes().end()));
    const std::string stored = readWhole("FMT", 4);
    EXPECT_NE(stored.find("\x1b"
                          "0TARIAL     0010002012010Hello\n"),
              std::string::npos);
    EXPECT_NE(stored.find("\x1b"
                          "0TARIAL     0010006012010World\n"),
              std::string::npos);
}

TEST_F(FeederRoad, AFormatWithoutTextDownloadsNoFont) {
    EXPECT_EQ(preview(line("FFMT") + oracle::lineBox(10, 10, 20, 20, 0, 0) + line("K")), 1000);
    EXPECT_EQ(readWhole("ARIAL", 3), "");
}

TEST_F(FeederRoad, LargeDownloadsPassTheSmallBuffers) {
    const std::string font = filler(158548, 7);
    oracle::Picture big;
    big.width = 400;
    big.height = 200;
    big.dots.resize(400 * 200);
    for (int i = 0; i < 400 * 200; i += 3)
        big.dots[static_cast<std::size_t>(i)] = true;
    const std::string payload = oracle::payloadRaw(big).substr(0, 10000);
    const std::string text = line("H" + emu::PadName("BIGFONT") + "3158548") + "\x1b" + font + line("FFMT") +
                             oracle::embeddedGraphic("BIG", big, 0, payload) +
                             oracle::graphicObject("BIG", 0, 0, 0, 0) + line("K");
    std::array<std::int16_t, 6> out{};
    EXPECT_EQ(preview(text, &out), 1000);
    EXPECT_EQ(readWhole("BIGFONT", 3), font);
    // 10,000 bytes hold 192 raw rows of 52 bytes.
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[5], 191);
}

struct BadCase {
    const char* what;
    std::string text;
    std::int32_t printerError; // -1: any
    const char* absentFormat;  // a format the bad bytes must not have made; null: none
};

class BadInput : public FeederRoad, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInput, EndsWithAnErrorOrAPartialDrawingAndNeverHangs) {
    const std::int32_t result = preview(GetParam().text);
    EXPECT_TRUE(result == 1000 || result == 1062 || result == 1063) << result;
    if (GetParam().printerError >= 0) {
        EXPECT_EQ(emu::PrinterErrorNumber, GetParam().printerError);
    }
    if (GetParam().absentFormat) {
        EXPECT_EQ(readWhole(GetParam().absentFormat, 4), "");
    }
    if (result != 1000) {
        EXPECT_FALSE(vazi::PathPresent(bitmap));
    }
    // The printer is left able to take a format again.
    emu::PrinterEmuStop();
    EXPECT_EQ(preview(line("FOK") + oracle::lineBox(1, 1, 5, 5, 0, 0) + line("K")), 1000);
}

std::string junk(std::size_t n) {
    std::string s(n, '\0');
    std::uint32_t v = 12345;
    for (auto& c : s) {
        v = v * 1103515245u + 12345u;
        c = static_cast<char>(v >> 16);
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Feeder, BadInput,
    ::testing::Values(
        BadCase{"binaryJunk",
                "\x1b"
                "0FJ\r\n" +
                    junk(5000) + line("K"),
                -1, nullptr},
        BadCase{"payloadSizeAtTheEnd",
                line("FFMT") + line("VLOGO      001000010999999") +
                    "\x1b"
                    "abc",
                -1, nullptr},
        BadCase{"graphicPayloadWithLineEnds",
                line("GVLOGO      001600020000006") +
                    "\x1b"
                    "\r\n\x1b\r\x1b" +
                    line("FFMT") + oracle::graphicObject("LOGO", 5, 5, 0, 0) + line("K"),
                -1, nullptr},
        BadCase{"fontPayloadStartingWithF",
                line("AARIAL     00000010") +
                    "\x1b"
                    "F\x1b"
                    "0FBAD\r\n" +
                    line("FFMT") + line("K"),
                -1, "BAD"},
        BadCase{"loneLineFeeds",
                "\x1b"
                "0FFMT\n\n\n\n" +
                    oracle::lineBox(1, 1, 5, 5, 0, 0) + "\n\n" + line("K"),
                0, nullptr},
        BadCase{"lzBlockOf2000",
                line("FFMT") +
                    oracle::embeddedGraphic("LZ", oracle::Picture{64, 40, {}}, 3,
                                            std::string("\x07\xD0\x07\xD0", 4) + std::string(2000, 'x')) +
                    oracle::graphicObject("LZ", 0, 0, 0, 0) + line("K"),
                1055, nullptr},
        BadCase{"unterminatedDefinition", line("FFMT") + oracle::lineBox(1, 1, 5, 5, 0, 0), -1, nullptr},
        BadCase{"hugeCounts",
                line("FFMT") + line("L9999999999999999999999") +
                    line("W" + emu::PadName("X").substr(0, 10) + "99999999990") + line("K"),
                -1, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
