// Conversion of 1-bit bitmaps into printer graphic command data, checked against
// ImageMagick's own decoding of the same files, and the global graphics file names.
#include "vazi/commands/GraphicConversion.h"
#include "vazi/commands/StringHelpers.h"

#include "support/TempDir.h"
#include "test_messagebox_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using vazi::graphic::BMP_TO_TVLCommandFile;

namespace {

// Bitmaps are converted with BMP_TO_TVLCommandFile and the written command data is compared byte
// for byte. One group of inputs comes from ImageMagick: random PBM pixels become BMP files, the
// tool decodes them back, and expectedCommandData rebuilds the wanted output from that decoding.
// The other group is assembled by handBitmap and checked against literal bytes, which also allows
// broken headers. Refused conversions are judged by the return value, LastExportError, the
// recorded message box and the state of the destination file. The tests at the end cover the names
// and the deletion of global graphics files and need no bitmaps.
bool haveImageMagick() {
    return std::system("command -v convert >/dev/null 2>&1") == 0;
}

// The tool's own output is discarded, so a failing command shows up as false and nothing more. The
// redirection is appended as plain text and therefore binds to the last command if several are
// joined.
bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Rows are packed without the four-byte alignment a BMP uses: a width of 9 takes 2 bytes per row
// here and 4 in a bitmap. The functions below index rows by this packed size.
struct Pbm {
    int width = 0, height = 0;
    std::string rows; // P4 rows, (width + 7) / 8 bytes each, 1 = black, first dot in the high bit
};

std::string pbmBytes(const Pbm& p) {
    return "P4\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n" + p.rows;
}

Pbm parsePbm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    Pbm p;
    in >> magic >> p.width >> p.height;
    // Formatted extraction stops in front of the whitespace. Without this call the newline would
    // be read as the first pixel byte and shift the whole image by one.
    in.get(); // the one whitespace byte after the header
    const std::size_t size = static_cast<std::size_t>((p.width + 7) / 8) * static_cast<std::size_t>(p.height);
    // Resizing fills with zeros, so input that ends early leaves white dots at the end instead of
    // a shorter string.
    p.rows.resize(size);
    in.read(p.rows.data(), static_cast<std::streamsize>(size));
    // A fatal assertion cannot be used in a function that returns a value, so a wrong magic is
    // recorded as a failure and the parsed result is still handed back.
    EXPECT_EQ(magic, "P4");
    return p;
}

// The generator is seeded by the caller, so a size that fails once fails again with the same
// pixels.
Pbm randomPbm(int width, int height, unsigned seed) {
    std::mt19937 rng(seed);
    Pbm p{width, height, {}};
    const int rowBytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        for (int b = 0; b < rowBytes; ++b) {
            unsigned char v = static_cast<unsigned char>(rng());
            // Clears the unused low bits of a row's last byte. For width 9 the shift is 7 and 0xFF
            // << 7 cut to a byte is 0x80, so one dot remains. Widths divisible by 8 must skip
            // this, since a shift by 8 would leave a mask of 0 and wipe real dots.
            if (b == rowBytes - 1 && width % 8) v &= static_cast<unsigned char>(0xFF << (8 - width % 8));
            p.rows += static_cast<char>(v);
        }
    }
    return p;
}

// Reads an n-byte little-endian number by starting at the highest byte: 28 00 00 00 in hex gives
// 40. The caller must make sure that at + n lies within the string. The cast to unsigned char
// keeps a byte such as 0xFF from being sign-extended over the bits already collected.
unsigned le(const std::string& s, std::size_t at, int n) {
    unsigned v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// The command data a file must convert into, built from ImageMagick's decoding of the bitmap
// and its palette: a printed dot is a pixel of palette colour 0.
std::string expectedCommandData(const Pbm& decoded, bool colourZeroIsBlack, int version) {
    const int w = decoded.width, h = decoded.height;
    // The stride rounds up to whole 32-bit words while dataBytes counts the bytes that hold dots.
    // Width 33 gives a stride of 8 and 5 data bytes, so 3 bytes are padding.
    const int stride = (w + 31) / 32 * 4, dataBytes = (w + 7) / 8;
    const unsigned char mask = w % 8 ? static_cast<unsigned char>(0xFF << (8 - w % 8)) : 0xFF;
    char head[64];
    // The versions differ in the digits for width and height, three for 6204 and four otherwise.
    // The size field counts two length bytes in front of each row: 32 by 2 dots gives (4 + 2) * 2
    // = 12.
    if (version == 6204)
        std::snprintf(head, sizeof head, "%03d%03d0%06d\r\n\x1b", w, h, (stride + 2) * h);
    else
        std::snprintf(head, sizeof head, "%04d%04d0%06d\r\n\x1b", w, h, (stride + 2) * h);
    std::string out = head;
    for (int y = 0; y < h; ++y) {
        // The row length is written high byte first, the opposite of the byte order inside a BMP.
        out += static_cast<char>(stride >> 8);
        out += static_cast<char>(stride & 0xFF);
        for (int b = 0; b < stride; ++b) {
            unsigned char v = 0;
            if (b < dataBytes) {
                v = static_cast<unsigned char>(decoded.rows[static_cast<std::size_t>(y * dataBytes + b)]);
                // A set PBM bit means black. If palette colour 0 is black, those bits already mark
                // the printed dots; if it is white, the printed dots are the clear bits and the
                // byte has to be inverted.
                if (!colourZeroIsBlack) v = static_cast<unsigned char>(~v);
                // Masking comes after the inversion, because inverting turns zero bits behind the
                // last dot into ones that would print.
                if (b == dataBytes - 1) v &= mask;
            }
            out += static_cast<char>(v);
        }
    }
    return out;
}

// Members are built in the order written, so dir exists when here takes its path, and they are
// destroyed in reverse, so dir outlives the other two.
class GraphicConversion : public ::testing::Test {
  protected:
    // The error number is a global that outlives a test. UnknownVersionTouchesNeitherFile relies
    // on finding this 0 unchanged.
    void SetUp() override { vazi::graphic::LastExportError = 0; }
    TempDir dir;
    testboxes::InFolder here{dir.str()};
    testboxes::ScriptedBoxes boxes;

    // Has ImageMagick write bitmaps of the given kind and sizes (two runs of the tool for the
    // whole batch), then converts each for both printer versions and compares with
    // ImageMagick's own decoding of the same bitmap.
    void checkRoundTrips(const std::vector<std::pair<int, int>>& sizes, const std::string& bmpKind) {
        const std::string base = (dir / bmpKind).string();
        std::string inputs, bitmaps;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto [w, h] = sizes[i];
            const std::string name = base + "-" + std::to_string(i);
            // The seed is derived from the size, 9 by 3 giving 9003, so the pixels do not depend
            // on the position in the list.
            writeFile(name + ".pbm", pbmBytes(randomPbm(w, h, static_cast<unsigned>(w * 1000 + h))));
            inputs += " " + name + ".pbm";
            bitmaps += " " + name + ".bmp";
        }
        // With +adjoin and %d the tool numbers its output files from 0 in input order, which makes
        // them match the index i used for the names. The prefix in front of the colon selects the
        // bitmap format.
        ASSERT_TRUE(run("convert" + inputs + " -type bilevel +adjoin " + bmpKind + ":" + base + "-%d.bmp"));
        ASSERT_TRUE(run("convert" + bitmaps + " +adjoin pbm:" + base + "-%d.decoded.pbm"));
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto [width, height] = sizes[i];
            SCOPED_TRACE("width " + std::to_string(width) + " height " + std::to_string(height) + " " +
                         bmpKind);
            const std::string name = base + "-" + std::to_string(i);
            const std::string bmp = readFile(name + ".bmp");
            // Must be fatal, since le indexes into the string without a range check. 54 is the
            // 14-byte file header plus a 40-byte information header.
            ASSERT_GT(bmp.size(), 54u);
            ASSERT_EQ(le(bmp, 28, 2), 1u) << "ImageMagick did not write a 1-bit bitmap";
            // The palette follows the information header, whose own length is stored at offset 14.
            // A length of 40 puts the palette at 54; longer headers move it back.
            const unsigned paletteAt = 14 + le(bmp, 14, 4);
            // Looks at the three colour bytes of entry 0. The fourth byte is reserved and left out
            // of the comparison.
            const bool zeroIsBlack = le(bmp, paletteAt, 3) == 0;
            const Pbm decoded = parsePbm(readFile(name + ".decoded.pbm"));
            ASSERT_EQ(decoded.width, width);
            ASSERT_EQ(decoded.height, height);
            for (int version : {6204, 64209}) {
                const std::string out = name + "." + std::to_string(version) + ".var";
                ASSERT_EQ(BMP_TO_TVLCommandFile(name + ".bmp", out, version), 1);
                EXPECT_EQ(readFile(out), expectedCommandData(decoded, zeroIsBlack, version))
                    << "version " << version;
            }
        }
        // The conversions above succeeded, so no message box may have been shown along the way.
        EXPECT_TRUE(boxes.boxes.empty());
    }
};

TEST_F(GraphicConversion, ImageMagickBitmapsOfEveryWidthUpTo100ConvertExactly) {
    if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
    // Picked by width % 6, so neighbouring widths get different heights: width 5 takes 13 rows,
    // width 6 takes 1 and width 7 takes 2. Widths 1 to 100 pass through each remainder modulo 32,
    // hence through each amount of row padding.
    const int heights[] = {1, 2, 3, 5, 8, 13};
    std::vector<std::pair<int, int>> sizes;
    for (int width = 1; width <= 100; ++width)
        sizes.emplace_back(width, heights[width % 6]);
    checkRoundTrips(sizes, "BMP3");
}

TEST_F(GraphicConversion, PixelDataIsTakenFromTheHeadersOffsetWhenTheHeaderIsLonger) {
    if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
    // ImageMagick's default bitmap carries a longer information header: the rows start later.
    checkRoundTrips({{1, 4}, {9, 3}, {31, 2}, {33, 5}, {64, 1}, {77, 6}}, "BMP");
}

// A hand-made 1-bit bitmap: the 14-byte file header, the 40-byte information header, two palette
// entries and the rows as given (bottom row first).
std::string handBitmap(int width, int height, const std::string& rows, unsigned dataOffset = 62,
                       int bits = 1) {
    // Writes the low byte first whatever the host's byte order. Negative sizes arrive as two's
    // complement, so -8 is stored as F8 FF FF FF and can be read back as negative.
    auto put32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string b = "BM";
    put32(b, static_cast<std::uint32_t>(dataOffset + rows.size()));
    put32(b, 0);
    put32(b, dataOffset);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    b += '\x01';
    b += '\0';
    b += static_cast<char>(bits);
    b += '\0';
    // These zeros fill the information header up to its 40 bytes. Among them are the compression
    // field, where 0 means uncompressed, and the palette count, where 0 means the full palette for
    // the bit depth.
    for (int i = 0; i < 24; ++i)
        b += '\0';
    // Colour 0 is black and colour 1 white, so a clear bit is a printed dot and expected output is
    // the inverted input. The explicit lengths are needed because the strings contain zero bytes.
    b += std::string(4, '\0') + std::string("\xff\xff\xff\0", 4);
    // Pads the gap in front of the rows, 38 bytes for an offset of 100. An offset below 62 cuts
    // the headers instead, which the refusal case with offset 20 makes use of.
    b.resize(dataOffset, '\0');
    return b + rows;
}

// Inverting 12 34 5f gives ed cb a0. The fourth byte lies beyond the 20 dots and comes out as 00,
// where plain inversion of 77 would give 88.
TEST_F(GraphicConversion, TwentyDotsWideRowsAreInvertedMaskedAndPadded) {
    writeFile(dir / "w20.bmp", handBitmap(20, 1, std::string("\x12\x34\x5f\x77", 4)));
    ASSERT_EQ(BMP_TO_TVLCommandFile((dir / "w20.bmp").string(), (dir / "w20.var").string(), 64209), 1);
    EXPECT_EQ(readFile(dir / "w20.var"), std::string("002000010000006\r\n\x1b\x00\x04\xed\xcb\xa0\x00", 24));
}

TEST_F(GraphicConversion, HeaderWidthsFollowThePrinterVersion) {
    const std::string rows = std::string(4, '\x00') + std::string(4, '\xff'); // bottom row, top row
    writeFile(dir / "w32.bmp", handBitmap(32, 2, rows));
    // The output runs from top to bottom while the bitmap stores the bottom row first. The top
    // row's ff bytes are inverted to 00 and lead, followed by the bottom row as ff.
    const std::string topThenBottom = std::string("\x00\x04\x00\x00\x00\x00\x00\x04\xff\xff\xff\xff", 12);
    ASSERT_EQ(BMP_TO_TVLCommandFile((dir / "w32.bmp").string(), (dir / "new.var").string(), 64209), 1);
    EXPECT_EQ(readFile(dir / "new.var"), "003200020000012\r\n\x1b" + topThenBottom);
    ASSERT_EQ(BMP_TO_TVLCommandFile((dir / "w32.bmp").string(), (dir / "old.var").string(), 6204), 1);
    EXPECT_EQ(readFile(dir / "old.var"), "0320020000012\r\n\x1b" + topThenBottom);
}

TEST_F(GraphicConversion, PixelDataAtAnOffsetOtherThan62IsFound) {
    // The gap up to offset 100 is zero, so reading at 62 would give ff as the first data byte
    // instead of the expected f0.
    writeFile(dir / "gap.bmp", handBitmap(8, 1, std::string("\x0f\0\0\0", 4), 100));
    ASSERT_EQ(BMP_TO_TVLCommandFile((dir / "gap.bmp").string(), (dir / "gap.var").string(), 64209), 1);
    EXPECT_EQ(readFile(dir / "gap.var"), std::string("000800010000006\r\n\x1b\x00\x04\xf0\x00\x00\x00", 24));
}

struct Refusal {
    const char* name;
    std::string bitmap;
};

TEST_F(GraphicConversion, BitmapsItCannotConvertAreRefusedBeforeADestinationExists) {
    const std::string row(4, '\0');
    // Sizes are chosen to miss by a clear margin: three rows of 8 dots need 12 bytes and get 8,
    // and the shortened file ends after 40 of the 54 header bytes. A negative height is how a BMP
    // marks rows stored top first.
    const Refusal cases[] = {
        {"four bits", handBitmap(8, 1, row, 62, 4)},
        {"24 bits", handBitmap(1, 1, row, 62, 24)},
        {"width 0", handBitmap(0, 1, row)},
        {"negative width", handBitmap(-8, 1, row)},
        {"height 0", handBitmap(8, 0, row)},
        {"top-down", handBitmap(8, -1, row)},
        {"rows missing", handBitmap(8, 3, row + row)},
        {"headers cut short", handBitmap(8, 1, row).substr(0, 40)},
        {"offset inside the headers", handBitmap(8, 1, row, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that the count of one box below refers to this conversion
        // alone.
        boxes.boxes.clear();
        writeFile(dir / "bad.bmp", c.bitmap);
        EXPECT_EQ(BMP_TO_TVLCommandFile((dir / "bad.bmp").string(), (dir / "bad.var").string(), 64209), 0);
        EXPECT_EQ(vazi::graphic::LastExportError, 300);
        EXPECT_FALSE(fs::exists(dir / "bad.var"));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "Error !");
        // The text speaks of colours for the size, header and offset cases as well; the refusals
        // share one message and one error number.
        EXPECT_EQ(boxes.boxes[0].text, "Graphic error: more than 2 colors Src:" + (dir / "bad.bmp").string() +
                                           ", Dest:" + (dir / "bad.var").string());
    }
}

TEST_F(GraphicConversion, ImageMagickColourBitmapsAreRefused) {
    if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
    const std::string d = dir.str();
    ASSERT_TRUE(run("convert -size 10x10 xc:red -type truecolor BMP3:" + d + "/c24.bmp"));
    // Red, blue and lime are three colours, which no longer fit into one bit per pixel.
    ASSERT_TRUE(run("convert -size 10x10 xc:red -fill blue -draw 'point 1,1' -fill lime -draw 'point 2,2' "
                    "-type palette BMP3:" +
                    d + "/c4.bmp"));
    // Confirms the bit depths the tool really wrote, since the refusals below prove something
    // about colour depth only if the files are not 1-bit.
    EXPECT_EQ(le(readFile(dir / "c24.bmp"), 28, 2), 24u);
    EXPECT_EQ(le(readFile(dir / "c4.bmp"), 28, 2), 4u);
    for (const char* name : {"c24", "c4"}) {
        const std::string out = d + "/" + name + ".var";
        EXPECT_EQ(BMP_TO_TVLCommandFile(d + "/" + name + ".bmp", out, 6204), 0);
        EXPECT_EQ(vazi::graphic::LastExportError, 300);
        EXPECT_FALSE(fs::exists(out));
    }
    ASSERT_EQ(boxes.boxes.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the paths open.
    EXPECT_EQ(boxes.boxes[1].text.rfind("Graphic error: more than 2 colors Src:", 0), 0u);
}

TEST_F(GraphicConversion, MissingSourceFailsWithError200AndNoDestination) {
    EXPECT_EQ(BMP_TO_TVLCommandFile((dir / "none.bmp").string(), (dir / "none.var").string(), 64209), 0);
    EXPECT_EQ(vazi::graphic::LastExportError, 200);
    EXPECT_FALSE(fs::exists(dir / "none.var"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Error !");
    EXPECT_EQ(boxes.boxes[0].text.rfind("open source-file error Src:", 0), 0u);
}

TEST_F(GraphicConversion, UnknownVersionTouchesNeitherFile) {
    writeFile(dir / "ok.bmp", handBitmap(8, 1, std::string(4, '\0')));
    // An existing destination with known content shows that an unknown version is turned down
    // before the file is opened for writing, which would empty it.
    writeFile(dir / "old.var", "keep");
    EXPECT_EQ(BMP_TO_TVLCommandFile((dir / "ok.bmp").string(), (dir / "old.var").string(), 5), 0);
    EXPECT_EQ(readFile(dir / "old.var"), "keep");
    EXPECT_FALSE(fs::exists(dir / "new.var"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Version Error");
    EXPECT_EQ(boxes.boxes[0].text, " Version:5");
    // A bad version is reported through the return value and the box, while the error number keeps
    // the value from SetUp.
    EXPECT_EQ(vazi::graphic::LastExportError, 0);
}

TEST_F(GraphicConversion, UnwritableDestinationFailsWithError201) {
    writeFile(dir / "ok.bmp", handBitmap(8, 1, std::string(4, '\0')));
    // The parent folder does not exist and the source is valid, so the failure comes from opening
    // the destination.
    const std::string dest = (dir / "missing" / "x.var").string();
    EXPECT_EQ(BMP_TO_TVLCommandFile((dir / "ok.bmp").string(), dest, 6204), 0);
    EXPECT_EQ(vazi::graphic::LastExportError, 201);
}

TEST_F(GraphicConversion, ConvertingABitmapOntoItselfIsRefusedAndKeepsTheBitmap) {
    const std::string bitmap = handBitmap(8, 1, std::string(4, '\0'));
    writeFile(dir / "self.bmp", bitmap);
    // The link has a different name but leads to the same file, so comparing path strings would
    // not notice it. Opening it for writing would truncate the bitmap before it had been read.
    fs::create_symlink(dir / "self.bmp", dir / "alias.var");
    for (const char* dest : {"self.bmp", "alias.var"}) {
        SCOPED_TRACE(dest);
        EXPECT_EQ(BMP_TO_TVLCommandFile((dir / "self.bmp").string(), (dir / dest).string(), 64209), 0);
        EXPECT_EQ(vazi::graphic::LastExportError, 201);
        EXPECT_EQ(readFile(dir / "self.bmp"), bitmap);
    }
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text.rfind("open destination-file error Src:", 0), 0u);
}

TEST(GlobalGraphicsFile, NamesFollowTheModelAndNumberRule) {
    struct NameCase {
        const char* model;
        int number;
        const char* file;
    };
    // Model names lose characters other than ASCII letters and digits, so TV_64M becomes TV64M.
    // Among the numbers, 3 and 99 take two digits and 9999 stands as it is, while 100, 150 and
    // 10000 fall back to 00.
    const NameCase cases[] = {
        {"TV_64M", 3, "TV_TV64M_03.LGL"},
        {"TV_64M", 99, "TV_TV64M_99.LGL"},
        {"TV_64M", 150, "TV_TV64M_00.LGL"},
        {"TV_64M", 9999, "TV_TV64M_9999.LGL"},
        {"TV_64M", 0, "TV_TV64M_00.LGL"},
        {"TV_64M", 100, "TV_TV64M_00.LGL"},
        {"TV_64M", 10000, "TV_TV64M_00.LGL"},
        {"TV_64M", -5, "TV_TV64M_-05.LGL"}, // two digits behind the sign
        {"../a b/\xe9x", 1, "TV_abx_01.LGL"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(vazi::graphic::GlobalGraphicsFileName(c.model, c.number), c.file) << c.model << " " << c.number;
}

TEST(GlobalGraphicsFile, DeletesTheFileInTheLibrarysFolderOrReports301) {
    testboxes::ScriptedBoxes boxes;
    // This path lies in the library's own folder and not in a temporary one, so the test counts on
    // the delete call to remove the file it creates.
    const std::string path = vazi::graphic::GlobalGraphicsFilePath("Unit-Test H3", 7);
    EXPECT_EQ(path, vazi::FileHelper_GetModuleFolder() + "TV_UnitTestH3_07.LGL");
    writeFile(path, "x");
    EXPECT_EQ(vazi::graphic::GlobalGraphicsFileDelete("Unit-Test H3", 7), 1);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(boxes.boxes.empty());
    // The same call again now finds no file, which is the case that yields 0, error 301 and a box.
    EXPECT_EQ(vazi::graphic::GlobalGraphicsFileDelete("Unit-Test H3", 7), 0);
    EXPECT_EQ(vazi::graphic::LastExportError, 301);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Error !");
    EXPECT_EQ(boxes.boxes[0].text, "Graphics file missing (no graphic in the printer!)");
}

} // namespace
