// The preview bitmap: byte-exact files for dots set through the core, checked also with
// `file` and ImageMagick as outside readers.
#include "support/TempDir.h"
#include "vazi/commands/FileHelper.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewBitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using vazi::emu::TheCanvas;

std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
           static_cast<std::uint8_t>(s[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}

struct BitmapCase {
    const char* what;
    std::vector<std::pair<int, int>> dots;
    std::int16_t firstColumn, lastColumn, firstRow, lastRow;
    std::uint32_t fileSize;
    std::uint32_t width;
    std::string firstStoredRow; // the row of the lowest drawn row; empty: not checked
};

class PreviewBitmap : public ::testing::TestWithParam<BitmapCase> {
  protected:
    void SetUp() override {
        TheCanvas.Clear();
        vazi::LastPreviewError = 1000;
    }
    void TearDown() override { TheCanvas.Clear(); }
    testsupport::TempDir dir;
};

TEST_P(PreviewBitmap, WritesTheUsedAreaByteExact) {
    const auto& c = GetParam();
    for (auto [x, y] : c.dots)
        TheCanvas.SetDot(x, y);
    const std::string path = (dir / "p.Bmp").string();
    std::int16_t fc = -1, lc = -1, fr = -1, lr = -1;
    ASSERT_EQ(vazi::emu::WritePreviewBitmap(path.c_str(), 1280, 2000, fc, lc, fr, lr), 1);
    EXPECT_EQ(fc, c.firstColumn);
    EXPECT_EQ(lc, c.lastColumn);
    EXPECT_EQ(fr, c.firstRow);
    EXPECT_EQ(lr, c.lastRow);
    const std::string bytes = testsupport::readFile(path);
    ASSERT_EQ(bytes.size(), c.fileSize);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(le32(bytes, 2), c.fileSize);
    EXPECT_EQ(le32(bytes, 10), 62u);
    EXPECT_EQ(le32(bytes, 18), c.width);
    EXPECT_EQ(le32(bytes, 22), static_cast<std::uint32_t>(c.lastRow - c.firstRow + 1));
    EXPECT_EQ(bytes.substr(54, 8), std::string("\0\0\0\0\xFF\xFF\xFF\0", 8));
    if (!c.firstStoredRow.empty()) {
        EXPECT_EQ(bytes.substr(62, c.firstStoredRow.size()), c.firstStoredRow);
    }

    // Outside readers agree on the format, the size and every dot.
    EXPECT_NE(run("file -b '" + path + "'").find("Windows 3.x format"), std::string::npos);
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.lastRow - c.firstRow + 1);
    EXPECT_EQ(run("identify -format '%wx%h' '" + path + "'"), size);
    const std::string pbm = run("convert '" + path + "' pbm:-");
    const std::string head =
        "P4\n" + std::to_string(c.width) + " " + std::to_string(c.lastRow - c.firstRow + 1) + "\n";
    ASSERT_EQ(pbm.substr(0, head.size()), head);
    const std::size_t rowBytes = c.width / 8;
    int black = 0;
    for (std::size_t i = head.size(); i < pbm.size(); ++i)
        black += __builtin_popcount(static_cast<std::uint8_t>(pbm[i]));
    EXPECT_EQ(black, static_cast<int>(c.dots.size()));
    for (auto [x, y] : c.dots) {
        const int px = x - c.firstColumn * 16;
        const int py = y - c.firstRow;
        const auto byte = static_cast<std::uint8_t>(pbm[head.size() + py * rowBytes + px / 8]);
        EXPECT_TRUE(byte & (0x80 >> (px % 8))) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Emulator, PreviewBitmap,
    ::testing::Values(
        BitmapCase{"origin", {{0, 0}}, 0, 0, 0, 0, 66, 32, std::string("\x7F\xFF\xFF\xFF", 4)},
        BitmapCase{"lastDot", {{1279, 1999}}, 79, 79, 1999, 1999, 66, 32, std::string("\xFF\xFE\xFF\xFF", 4)},
        BitmapCase{"words3and5",
                   {{48, 10}, {80, 10}},
                   3,
                   5,
                   10,
                   10,
                   70,
                   64,
                   std::string("\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF", 8)},
        BitmapCase{"corners", {{0, 0}, {1279, 0}, {0, 1999}, {1279, 1999}}, 0, 79, 0, 1999, 320062, 1280, ""},
        BitmapCase{"lowestRowFirst",
                   {{20, 5}, {21, 9}},
                   1,
                   1,
                   5,
                   9,
                   62 + 4 * 5,
                   32,
                   std::string("\xFB\xFF\xFF\xFF", 4)}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PreviewBitmapFailures, NothingDrawnLeavesNoFileAndRemovesAnOlderOne) {
    TheCanvas.Clear();
    testsupport::TempDir dir;
    const std::string path = (dir / "old.Bmp").string();
    testsupport::writeFile(path, "older picture");
    std::int16_t fc = 0, lc = 0, fr = 0, lr = 0;
    EXPECT_EQ(vazi::emu::WritePreviewBitmap(path.c_str(), 1280, 2000, fc, lc, fr, lr), 0);
    EXPECT_EQ(vazi::LastPreviewError, 1062);
    EXPECT_EQ(fc, 1280);
    EXPECT_EQ(lc, 0);
    EXPECT_EQ(fr, 2000);
    EXPECT_EQ(lr, 0);
    EXPECT_FALSE(vazi::PathPresent(path));
}

TEST(PreviewBitmapFailures, AFolderThatIsAFileAnswers1052AndLeavesNoFile) {
    TheCanvas.Clear();
    TheCanvas.SetDot(5, 5);
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "plain", "x");
    const std::string path = (dir / "plain" / "p.Bmp").string();
    std::int16_t fc = 0, lc = 0, fr = 0, lr = 0;
    for (const char* p : {path.c_str(), "", static_cast<const char*>(nullptr)}) {
        vazi::LastPreviewError = 1000;
        EXPECT_EQ(vazi::emu::WritePreviewBitmap(p, 1280, 2000, fc, lc, fr, lr), 0);
        EXPECT_EQ(vazi::LastPreviewError, 1052);
    }
    EXPECT_FALSE(vazi::PathPresent(path));
    TheCanvas.Clear();
}

TEST(PreviewBitmapRows, TheByteColumnWriterBuildsRowsFromCanvasBytes) {
    TheCanvas.Clear();
    // Dots 0 and 15 of word 0 on row 3: bytes 0 (dots 8-15) and 1 (dots 0-7) in memory.
    TheCanvas.SetDot(0, 3);
    TheCanvas.SetDot(15, 3);
    testsupport::TempDir dir;
    const std::string path = (dir / "rows.Bmp").string();
    std::int16_t fc = 0, lc = 0, fr = 0, lr = 0;
    ASSERT_EQ(vazi::emu::WritePreviewBitmapRows(path.c_str(), 1280, 2000, fc, lc, fr, lr), 1);
    const std::string bytes = testsupport::readFile(path);
    // Columns 0 to 0 taken as one byte column: pitch 4; the pair's second byte lies past the
    // last column and reads FFh, then the first byte (dots 8-15) inverted.
    ASSERT_EQ(bytes.size(), 66u);
    EXPECT_EQ(bytes.substr(62), std::string("\xFF\xFE\xFF\xFF", 4));
    TheCanvas.Clear();
}

TEST(CanvasBounds, WithoutScanTheStartValuesStay) {
    TheCanvas.Clear();
    TheCanvas.SetDot(100, 100);
    std::int16_t fc = 0, lc = 0, fr = 0, lr = 0;
    vazi::emu::CanvasFindBounds(0, 1280, 2000, 0, 0, fc, lc, fr, lr);
    EXPECT_EQ(fc, 1280);
    EXPECT_EQ(fr, 2000);
    vazi::emu::CanvasFindBounds(1, 1280, 50, 0, 0, fc, lc, fr, lr); // row 100 lies past 50 rows
    EXPECT_EQ(lr, 0);
    vazi::emu::CanvasFindBounds(1, 1280, 2000, 0, 0, fc, lc, fr, lr);
    EXPECT_EQ(fc, 6);
    EXPECT_EQ(lc, 6);
    EXPECT_EQ(fr, 100);
    EXPECT_EQ(lr, 100);
    EXPECT_EQ(vazi::emu::CanvasWriteRect(1280, 2000, 5, 4, 0, 0, 4, nullptr), 0);
    EXPECT_EQ(vazi::emu::CanvasWriteRect(1280, 2000, 0, 80, 0, 0, 162, nullptr), 0);
    EXPECT_EQ(vazi::emu::CanvasWriteRect(1280, 2000, 0, 1, 0, 2000, 4, nullptr), 0);
    EXPECT_EQ(vazi::emu::CanvasWriteRect(1280, 2000, 0, 1, 0, 0, 2, nullptr), 0);
    EXPECT_EQ(vazi::emu::CanvasWriteRect(1280, 2000, 0, 1, 0, 0, 4, nullptr), 1);
    TheCanvas.Clear();
}

} // namespace
