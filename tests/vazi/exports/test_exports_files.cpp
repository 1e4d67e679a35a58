// Graphic conversion, global graphics files, network names and Code 128 escapes through the
// library's C interface, with the host program's box callback registered by the test.
#include "vazi/exports/Vazi_TVL.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Fill byte for output buffers. A byte the export never touched still reads 0xA5, so a write past
// the expected end shows up as a changed byte.
constexpr char kGuard = static_cast<char>(0xA5);

// Both vectors grow by one entry per box, so index i in each describes the same box.
struct Recorded {
    std::vector<std::string> captions, texts;
};

// Copies both strings into the Recorded passed as context, so the tests can read them after the
// library call has returned. Neither pointer may be null, as std::string cannot be built from one.
int32_t recordBox(const char* caption, const char* text, int32_t, void* context) {
    auto* r = static_cast<Recorded*>(context);
    r->captions.push_back(caption);
    r->texts.push_back(text);
    return 1;
}

// The library holds a raw pointer to `recorded` while the object lives, so the destructor must
// clear the registration before that member goes away. Declare it before the calls whose boxes
// should be caught.
class BoxRecorder {
  public:
    BoxRecorder() { TVL_SetUserInterfaceCallbacks(&recordBox, nullptr, &recorded); }
    ~BoxRecorder() { TVL_SetUserInterfaceCallbacks(nullptr, nullptr, nullptr); }
    Recorded recorded;
};

// Checks that an export wrote exactly `expected` and its NUL, and nothing after.
void expectWritten(const std::vector<char>& buffer, const std::string& expected) {
    // Fatal, because the next two checks read expected.size() + 1 bytes of the buffer. It leaves
    // only this helper; the calling test carries on.
    ASSERT_GE(buffer.size(), expected.size() + 1);
    EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
    EXPECT_EQ(buffer[expected.size()], '\0');
    for (std::size_t i = expected.size() + 1; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], kGuard) << i;
}

// Builds a 1-bit bitmap of 70 bytes: 14 of file header, 40 of info header, 8 of palette and 8 of
// pixels. The pixels therefore start at 14 + 40 + 8 = 62.
std::string bitmap32x2() {
    // Appends the value low byte first, as BMP headers need: 70 becomes 46 00 00 00.
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string b = "BM";
    put32(b, 70);
    put32(b, 0);
    put32(b, 62);
    put32(b, 40);
    put32(b, 32);
    put32(b, 2);
    // One plane and one bit per pixel, 16 bits each. The explicit length keeps the embedded NULs,
    // which would otherwise end the string.
    b += std::string("\x01\x00\x01\x00", 4);
    b += std::string(24, '\0');
    // Palette entry 0 is black and entry 1 is white, so a set bit is a white pixel.
    b += std::string("\0\0\0\0\xff\xff\xff\0", 8);
    // BMP stores rows from the bottom up. 32 pixels take exactly 4 bytes, so no row padding is
    // needed.
    b += std::string("\x00\x00\x00\x00", 4); // bottom row
    b += std::string("\x0f\xf0\x00\xff", 4); // top row
    return b;
}

TEST(GraphicExports, BitmapConvertsForBothPrinterVersions) {
    TempDir dir;
    BoxRecorder boxes;
    writeFile(dir / "a.bmp", bitmap32x2());
    // The top row comes first and its bits are inverted: 0f f0 00 ff turns into f0 0f ff 00. Each
    // row is preceded by 00 04, matching its four data bytes, which makes 2 * (2 + 4) = 12 bytes.
    const std::string rows = std::string("\x00\x04\xf0\x0f\xff\x00\x00\x04\xff\xff\xff\xff", 12);
    EXPECT_EQ(
        BMP_TO_TVLCommandFile((dir / "a.bmp").c_str(), (dir / "new.var").c_str(), GetPrinterVersionNEW()), 1);
    // The digits read 0032, 0002 and 0000012: width, height and the byte count of the rows.
    EXPECT_EQ(readFile(dir / "new.var"), "003200020000012\r\n\x1b" + rows);
    EXPECT_EQ(
        BMP_TO_TVLCommandFile((dir / "a.bmp").c_str(), (dir / "old.var").c_str(), GetPrinterVersionOLD()), 1);
    // The old version has three digits each for width and height, 032 and 002, and the same seven
    // for the byte count.
    EXPECT_EQ(readFile(dir / "old.var"), "0320020000012\r\n\x1b" + rows);
    EXPECT_TRUE(boxes.recorded.captions.empty());
}

TEST(GraphicExports, FailuresAnswerZeroAfterOneBox) {
    TempDir dir;
    BoxRecorder boxes;
    writeFile(dir / "a.bmp", bitmap32x2());
    EXPECT_EQ(BMP_TO_TVLCommandFile((dir / "a.bmp").c_str(), (dir / "x.var").c_str(), 5), 0);
    EXPECT_EQ(BMP_TO_TVLCommandFile((dir / "none.bmp").c_str(), (dir / "x.var").c_str(), 6204), 0);
    EXPECT_EQ(BMP_TO_TVLCommandFile(nullptr, nullptr, 6204), 0);
    // None of the failed conversions may leave a destination file behind.
    EXPECT_FALSE(fs::exists(dir / "x.var"));
    // One box for each of the three calls above, null paths included. Fatal, since the lines below
    // index into the vectors.
    ASSERT_EQ(boxes.recorded.captions.size(), 3u);
    EXPECT_EQ(boxes.recorded.captions[0], "Version Error");
    EXPECT_EQ(boxes.recorded.texts[0], " Version:5");
    EXPECT_EQ(boxes.recorded.captions[1], "Error !");
    EXPECT_EQ(boxes.recorded.texts[1], "open source-file error Src:" + (dir / "none.bmp").string() +
                                           ", Dest:" + (dir / "x.var").string());
}

TEST(GraphicExports, WithoutACallbackTheBoxGoesToStandardError) {
    TempDir dir;
    TVL_SetUserInterfaceCallbacks(nullptr, nullptr, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(BMP_TO_TVLCommandFile((dir / "none.bmp").c_str(), (dir / "x.var").c_str(), 6204), 0);
    // The fallback line is the caption, a colon and a blank, the text and a newline.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Error !: open source-file error Src:" + (dir / "none.bmp").string() +
                  ", Dest:" + (dir / "x.var").string() + "\n");
}

TEST(GraphicExports, GlobalGraphicsFileIsDeletedFromTheLibrarysFolder) {
    BoxRecorder boxes;
    const fs::path folder = BREVIK_BIN_DIR;
    // The number is taken as a signed 16-bit value and padded to two digits: 0x10007 keeps only 7
    // and gives 07, 0xFFFB is -5 and gives -05. 150 gives 00, while 9999 stays whole. The dash and
    // slash of the graphic's name are dropped.
    const struct {
        int32_t number;
        const char* name;
    } cases[] = {{3, "TV_ExportTestH3_03.LGL"},
                 {0x10007, "TV_ExportTestH3_07.LGL"},
                 {0xFFFB, "TV_ExportTestH3_-05.LGL"},
                 {150, "TV_ExportTestH3_00.LGL"},
                 {9999, "TV_ExportTestH3_9999.LGL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder / c.name, "g");
        EXPECT_EQ(TVL_DeleteGlobalGraphicsFile("Export-Test/H3", c.number), 1);
        EXPECT_FALSE(fs::exists(folder / c.name));
    }
    EXPECT_TRUE(boxes.recorded.captions.empty());
    // The loop has already deleted number 3, so this call finds no file, answers 0 and raises the
    // single box.
    EXPECT_EQ(TVL_DeleteGlobalGraphicsFile("Export-Test/H3", 3), 0);
    ASSERT_EQ(boxes.recorded.texts.size(), 1u);
    EXPECT_EQ(boxes.recorded.texts[0], "Graphics file missing (no graphic in the printer!)");
}

std::string separators(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "($\xA3)";
    return s;
}

TEST(NetworkExports, SeparatorIsFiveBytesWithItsNul) {
    std::vector<char> buffer(32, kGuard);
    // The result leaves out the NUL: four characters returned, five bytes written.
    EXPECT_EQ(TVL_GetSeparatedStrings(buffer.data()), 4);
    expectWritten(buffer, "($\xA3)");
    EXPECT_GE(VAZI_MAX_SEPARATED_STRINGS, 5);
}

TEST(NetworkExports, NamesComeBackBehindTheirSeparators) {
    TempDir dir;
    std::vector<char> buffer(8000, kGuard);
    // Without a KTV2.NWK the list still has all 99 slots, each an empty name behind its separator.
    EXPECT_EQ(TVL_GetNetworkNames(dir.str().c_str(), 0, "Net", buffer.data()), 99);
    expectWritten(buffer, separators(99));

    writeFile(dir / "KTV2.NWK", "[Net]\r\nPrinterName02=LINE 2\r\n");
    buffer.assign(8000, kGuard);
    EXPECT_EQ(TVL_GetNetworkNames((dir.str() + "/").c_str(), 1, "NET", buffer.data()), 99);
    // A separator stands before its name, so slot 2 follows two of them and the other 97 slots
    // stay empty. The section was asked for as NET but is stored as Net.
    expectWritten(buffer, separators(2) + "LINE 2" + separators(97));
}

TEST(NetworkExports, LongestListFitsTheDocumentedSize) {
    TempDir dir;
    std::string file = "[S]\n";
    for (int n = 1; n <= 99; ++n)
        file += "PrinterName" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=" +
                std::string(40, 'x') + "\n";
    writeFile(dir / "KTV2.NWK", file);
    std::vector<char> buffer(VAZI_MAX_NETWORK_NAMES + 100, kGuard);
    EXPECT_EQ(TVL_GetNetworkNames(dir.str().c_str(), 0, "S", buffer.data()), 99);
    const std::size_t length = std::strlen(buffer.data());
    // Each 40-character name is cut to 31: 99 * (4 + 31) = 3465, and the NUL brings it to the
    // documented size.
    EXPECT_EQ(length, 3465u);
    EXPECT_EQ(length + 1, static_cast<std::size_t>(VAZI_MAX_NETWORK_NAMES));
    for (std::size_t i = VAZI_MAX_NETWORK_NAMES; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], kGuard);
}

TEST(Code128Exports, TokensBecomeBytesAndTheLengthIsReturned) {
    std::vector<char> buffer(64, kGuard);
    // With 1 as last argument, @A becomes 8D and @1 becomes 7F, so 10 characters shrink to 1 + 3 +
    // 1 + 3 = 8. With 0, below, the same input passes through unchanged.
    EXPECT_EQ(TVL_GetBC128Data("@A123@1456", buffer.data(), 1), 8);
    expectWritten(buffer, "\x8D"
                          "123\x7F"
                          "456");
    buffer.assign(64, kGuard);
    EXPECT_EQ(TVL_GetBC128Data("@A123@1456", buffer.data(), 0), 10);
    expectWritten(buffer, "@A123@1456");
    buffer.assign(64, kGuard);
    // Backslash tokens are replaced even with 0 as last argument: \CC gives 8F and \FN1 gives 7F.
    EXPECT_EQ(TVL_GetBC128Data("\\CC1234\\FN1", buffer.data(), 0), 6);
    expectWritten(buffer, "\x8F"
                          "1234\x7F");
    buffer.assign(64, kGuard);
    // Tokens are case-sensitive, so lower-case look-alikes stay as text.
    EXPECT_EQ(TVL_GetBC128Data("@a\\ca", buffer.data(), 0), 5);
    expectWritten(buffer, "@a\\ca");
}

// Not even a NUL is written here, so a caller must go by the returned 0 and not read the buffer as
// a string.
TEST(Code128Exports, EmptyDataWritesNothing) {
    std::vector<char> buffer(16, kGuard);
    EXPECT_EQ(TVL_GetBC128Data("", buffer.data(), 1), 0);
    EXPECT_EQ(TVL_GetBC128Data(nullptr, buffer.data(), 0), 0);
    for (char c : buffer)
        ASSERT_EQ(c, kGuard);
}

TEST(Code128Exports, NeverWritesMoreThanTheDataAndItsNul) {
    for (const char* data : {"@S", "\\FN4\\FN4", "x@1y@2z", "@@@@"}) {
        std::vector<char> buffer(64, kGuard);
        const int32_t n = TVL_GetBC128Data(data, buffer.data(), 1);
        // Replacing tokens never lengthens the data, so strlen(data) + 1 bytes are enough for the
        // output. A negative result would fail here too, as the cast makes it huge.
        EXPECT_LE(static_cast<std::size_t>(n), std::strlen(data));
        for (std::size_t i = std::strlen(data) + 1; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kGuard);
    }
}

} // namespace
