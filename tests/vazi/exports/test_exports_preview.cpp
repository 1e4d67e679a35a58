// The preview exports as the main program calls them: results, outputs, files and no box.
#include "vazi/exports/Vazi_TVL.h"

#include "support/TempDir.h"
#include "vazi/emulator/ImageOracle.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

int boxes = 0;

int32_t countBox(const char*, const char*, int32_t, void*) {
    ++boxes;
    return 6;
}

class PreviewExport : public ::testing::Test {
  protected:
    void SetUp() override {
        boxes = 0;
        TVL_SetUserInterfaceCallbacks(&countBox, nullptr, nullptr);
        format = (dir / "TVL.TMP").string();
        bitmap = format + ".Bmp";
    }
    void TearDown() override { TVL_SetUserInterfaceCallbacks(nullptr, nullptr, nullptr); }

    int32_t preview(const char* f, const char* b, std::array<int16_t, 6>& out) {
        out.fill(-1);
        return TVL_GetPreviewFromFormat_XY(f, b, 1, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
    }

    testsupport::TempDir dir;
    std::string format, bitmap;
};

TEST_F(PreviewExport, AFormatThatDrawsNothingAnswers1062AndRemovesAnOlderBitmapQuietly) {
    testsupport::writeFile(format, "\x1b"
                                   "0FNAME\r\n\x1b"
                                   "0K\r\n");
    testsupport::writeFile(bitmap, "older");
    std::array<int16_t, 6> out{};
    EXPECT_EQ(preview(format.c_str(), bitmap.c_str(), out), 1062);
    EXPECT_EQ(out, (std::array<int16_t, 6>{1280, 2000, 1280, 0, 2000, 0}));
    EXPECT_FALSE(std::filesystem::exists(bitmap));
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(TVL_GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1), 1062);
}

TEST_F(PreviewExport, MissingFilesEmptyPathsAndNullPointersAnswer1062WithoutACrash) {
    std::array<int16_t, 6> out{};
    const std::string missing = (dir / "none.FRM").string();
    EXPECT_EQ(preview(missing.c_str(), bitmap.c_str(), out), 1062);
    EXPECT_EQ(preview("", "", out), 1062);
    EXPECT_EQ(preview(nullptr, nullptr, out), 1062);
    EXPECT_EQ(TVL_GetPreviewFromFormat_XY(nullptr, nullptr, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr),
              1062);
    EXPECT_EQ(TVL_GetPreviewFromFormat(nullptr, nullptr, 0), 1062);
    EXPECT_EQ(boxes, 0);
}

TEST_F(PreviewExport, AFormatAsTheEditorWritesItPreviewsItsFrameAndEmbeddedGraphic) {
    const oracle::Picture logo = oracle::magickPicture(
        (dir / "logo.pbm").string(), 48, 30, "-draw 'rectangle 0,0 47,3' -draw 'circle 24,17 24,8'");
    const std::string text = oracle::line("FLABEL") + oracle::lineBox(20, 40, 400, 200, 4, 4) +
                             oracle::embeddedGraphic("LOGO", logo, 0, oracle::payloadRaw(logo)) +
                             oracle::graphicObject("LOGO", 100, 100, 1, 0) + oracle::line("K");
    testsupport::writeFile(format, text);
    std::array<int16_t, 6> out{};
    ASSERT_EQ(preview(format.c_str(), bitmap.c_str(), out), 1000);
    EXPECT_EQ(out, (std::array<int16_t, 6>{1280, 2000, 1, 26, 40, 239}));
    const std::string page = (dir / "page.pbm").string();
    const std::string reference = (dir / "reference.pbm").string();
    oracle::fullPage(bitmap, out[2], out[4], page);
    oracle::run("convert -size 1280x2000 xc:white \\( '" + (dir / "logo.pbm").string() +
                "' -scale 200% \\) -geometry +100+100 -composite -fill black -stroke none "
                "-draw 'rectangle 20,40 419,43' -draw 'rectangle 20,236 419,239' "
                "-draw 'rectangle 20,44 23,235' -draw 'rectangle 416,44 419,235' -threshold 50% pbm:'" +
                reference + "'");
    EXPECT_EQ(oracle::differingDots(page, reference), "0");
    EXPECT_EQ(TVL_GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1), 1000);
    EXPECT_EQ(boxes, 0);
}

TEST_F(PreviewExport, StartAndStopLeaveNoDrawnRectangle) {
    PrinterEmuStart();
    int32_t rect[4] = {-1, -1, -1, -1};
    LastDrawnRect(rect);
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[3], 0);
    SetPrinterClock(VaziClockValue{2451562, 66735});
    VariableTablesClear();
    LastDrawnRect(nullptr);
    PrinterEmuStop();
}

} // namespace
