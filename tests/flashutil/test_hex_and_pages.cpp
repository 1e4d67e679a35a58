// HEX transfer files and their sum, paged project files.
#include "FlashTestSupport.h"
#include "flashutil/HexFile.h"
#include "flashutil/PageProject.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

using namespace ladrin;
using flashtest::hexRecord;

namespace {

// Tests the steps that turn file text into what a transfer sends, mostly as tables of named cases
// and without a unit or port. HEX text is split into lines, the lines are checked as records, and
// their data bytes are summed for comparison with the number read from the unit's reply. Paged
// projects are parsed into page slots, planned into numbered pages, and formatted back to text.
// HexChecksum adds up across lines, so independent cases need an object each. Only the last test
// reads from disk.
struct SumCase {
    const char* name;
    std::string line;
    // The sum after this one line on a new HexChecksum.
    std::uint16_t adds;
    // What addLine() returns. False does not mean that nothing was added: the good pairs of a
    // damaged line still count.
    bool whole;
};

// Builds a record from data given as hex digits, two per byte and at most 255 bytes:
// record("2345") gives ":020000002345FF". The checksum is a fixed FF and the address 0, so these
// lines suit only HexChecksum, which does not verify them. Use hexRecord for input to
// CheckHexRecords.
std::string record(const std::string& data, const std::string& type = "00") {
    static const char* d = "0123456789ABCDEF";
    std::size_t n = data.size() / 2;
    std::string r = ":";
    r += d[(n >> 4) & 15];
    r += d[n & 15];
    return r + "0000" + type + data + "FF\n";
}

} // namespace

TEST(HexChecksum, EachLineAddsItsDataBytesOnly) {
    // Sums cover the data field alone: 0x12 + 0x34 = 0x46, and the address record adds its 00 and
    // 01. The count decides where the data ends, so a count of 0x10 with only "123" behind it adds
    // 0x12 and reports the line as not whole. The record's own checksum is not judged, which is
    // why lines ending in 00 pass.
    const SumCase cases[] = {
        {"two data bytes", ":02000000123400\n", 0x46, true},
        {"extended linear address", ":020000040001F9\n", 1, true},
        {"end of file record", ":00000001FF\n", 0, true},
        {"comment line", "; built 2026\n", 0, true},
        {"CR LF ending", ":0200000012340\r\n", 0x46, true},
        {"lower-case digits", ":02000000abcd00\n", 0xab + 0xcd, true},
        {"count not a number", ":G2000000123400\n", 0, false},
        {"bad pair adds nothing, others do", ":0300000012ZZ3400\n", 0x12 + 0x34, false},
        {"count past the line", ":10000000123\n", 0x12, false},
        {"count past the line, no data", ":05000000\n", 0, false},
    };
    for (const auto& c : cases) {
        HexChecksum sum;
        EXPECT_EQ(sum.addLine(c.line), c.whole) << c.name;
        EXPECT_EQ(sum.sum(), c.adds) << c.name;
    }
}

TEST(HexChecksum, SumWrapsModulo65536) {
    HexChecksum sum;
    // 257 records of one 0xFF byte and a 0x01 make 65536: the sum then holds only what comes next.
    for (int i = 0; i < 257; ++i)
        sum.addLine(record("FF"));
    sum.addLine(record("01"));
    EXPECT_EQ(sum.sum(), 0);
    sum.addLine(record("2345"));
    EXPECT_EQ(sum.sum(), 0x23 + 0x45);
    // Stops just below the wrap: 65536 / 0xFF is 257 in whole numbers, and 257 * 255 = 65535, the
    // largest value the sum can hold. The 00 record adds nothing to it.
    HexChecksum big;
    for (int i = 0; i < 65536 / 0xFF; ++i)
        big.addLine(record("FF"));
    big.addLine(record(std::string("00")));
    EXPECT_EQ(big.sum(), static_cast<std::uint16_t>((65536 / 0xFF) * 0xFF));
}

// A record of 64 bytes is longer than the 16 or 32 that are common, so this covers counts above
// those sizes.
TEST(HexChecksum, RecordsOf64BytesSumRight) {
    HexChecksum sum;
    unsigned expected = 0;
    for (int r = 0; r < 40; ++r) {
        std::string data;
        for (int i = 0; i < 64; ++i) {
            // Seven is odd, so each run of 256 bytes takes every value once, in mixed order.
            unsigned b = static_cast<unsigned>((r * 64 + i) * 7) & 0xFF;
            expected += b;
            static const char* d = "0123456789ABCDEF";
            data += d[b >> 4];
            data += d[b & 15];
        }
        EXPECT_TRUE(sum.addLine(record(data)));
    }
    // The 2560 bytes are ten such runs of 32640 each, 326400 in all. The sum wraps four times and
    // ends at 0xFB00.
    EXPECT_EQ(sum.sum(), static_cast<std::uint16_t>(expected));
}

TEST(LeadingHexNumber, ReadsTheUnitsSum) {
    struct Case {
        std::string text;
        std::optional<std::uint16_t> value;
    };
    // Leading blanks and line ends are skipped, then digits are read up to the first other
    // character, and the low 16 bits are kept: "12345" gives 0x2345. In "ACK " the A and C are hex
    // digits, so it reads as 0xAC. Without a digit there is no value, which is not the same as
    // zero.
    const Case cases[] = {{"1A2B ", 0x1A2B},   {"  \r\n00ff ", 0xFF}, {"12345", 0x2345},
                          {"", std::nullopt},  {"ACK ", 0xAC},        {"\r\nXYZ", std::nullopt},
                          {"ffff0001", 0x0001}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingHexNumber(c.text), c.value) << c.text;
}

TEST(TransferLines, ReadAsTheUnitTakesThem) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Far longer than any HEX record, to show that lines are not cut at a buffer size.
    const std::string longLine(5000, 'A');
    // Lines keep their LF, and only a CR directly before it is dropped. The 0x1A goes together
    // with everything after it. Its literal is split in two because a hex escape would take the
    // following 'b' as another digit.
    const Case cases[] = {
        {"CR LF becomes LF", ":00\r\n:01\r\n", {":00\n", ":01\n"}},
        {"last line without end", "a\nb", {"a\n", "b"}},
        {"0x1A ends the file",
         "a\n\x1A"
         "b\n",
         {"a\n"}},
        {"lone CR stays", "a\rb\n", {"a\rb\n"}},
        {"long line stays whole", longLine + "\n", {longLine + "\n"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTransferLines(c.bytes), c.lines) << c.name;
}

TEST(PageProjectFile, ReadsLegacyFlagAndPageLines) {
    struct Case {
        const char* name;
        std::string text;
        bool legacy;
        std::size_t pages;
        std::string page0;
    };
    std::string thirty;
    // Two lines more than there are pages. The surplus is dropped and is no error.
    for (int i = 0; i < 30; ++i)
        thirty += "/p/" + std::to_string(i) + ".hex\n";
    // The flag is the first six letters of the first line, and that whole line is then used up, so
    // "LegacyProject" leaves page 0 to the next line. Blank lines count as pages: the first case
    // has three, with page 1 empty.
    const Case cases[] = {
        {"legacy, CR LF", "Legacy\r\n/a/c.hex\r\n\r\n/a/p2.hex\r\n", true, 3, "/a/c.hex"},
        {"only six letters count", "LegacyProject\n/x.hex\n", true, 1, "/x.hex"},
        {"not legacy starts at the first line", "/a/c.hex\n", false, 1, "/a/c.hex"},
        {"thirty lines, 28 pages", thirty, false, 28, "/p/0.hex"},
        {"long path whole", "/" + std::string(300, 'd') + ".hex\n", false, 1,
         "/" + std::string(300, 'd') + ".hex"},
    };
    for (const auto& c : cases) {
        auto p = ParsePageProject(c.text);
        EXPECT_EQ(p.legacy, c.legacy) << c.name;
        ASSERT_EQ(p.pages.size(), c.pages) << c.name;
        EXPECT_EQ(p.pages[0], c.page0) << c.name;
    }
}

TEST(PageProjectFile, PlanSkipsEmptyPagesAndRefusesRelativePaths) {
    // The blank first line is page 0, so the path keeps its number 1 although it is the only page
    // planned.
    auto plan = PlanPages(ParsePageProject("\n/abs/p1.hex\n"));
    ASSERT_EQ(plan.pages.size(), 1u);
    EXPECT_EQ(plan.pages[0].first, 1);
    EXPECT_FALSE(plan.relativePage);

    // One relative path empties the whole plan, even though pages 0 and 3 are usable. A caller
    // therefore cannot begin on some of the pages.
    auto rel = PlanPages(ParsePageProject("/abs/c.hex\n\nmyapp.hex\n/abs/p3.hex\n"));
    ASSERT_TRUE(rel.relativePage);
    EXPECT_EQ(*rel.relativePage, 2);
    EXPECT_TRUE(rel.pages.empty());
    EXPECT_EQ(*PlanPages(ParsePageProject("C:\\old\\c.hex\n")).relativePage, 0)
        << "a drive path is not absolute here";
}

TEST(PageProjectFile, BuilderTextKeepsPagesInPlace) {
    std::array<std::string, kPageCount> fields{};
    fields[0] = "/a/common.hex";
    // Pages 1 and 2 stay empty and come out as blank lines, since a page's number is given only by
    // its line. Nothing is written after the last used page.
    fields[3] = "/a/p3.hex";
    EXPECT_EQ(FormatPageProject(true, fields), "Legacy\n/a/common.hex\n\n\n/a/p3.hex\n");

    std::array<std::string, kPageCount> only27{};
    // The highest page: 27 blank lines have to come before it.
    only27[27] = "/a/p27.hex";
    EXPECT_EQ(FormatPageProject(false, only27), std::string(27, '\n') + "/a/p27.hex\n");

    // With no page used there are no blank lines either, just the flag line or nothing at all.
    EXPECT_EQ(FormatPageProject(true, {}), "Legacy\n");
    EXPECT_EQ(FormatPageProject(false, {}), "");
    // What the builder writes reads back the same.
    auto back = ParsePageProject(FormatPageProject(true, fields));
    EXPECT_TRUE(back.legacy);
    EXPECT_EQ(back.pages[3], "/a/p3.hex");
}

// The dot is part of the match: "pg" and "/a/xpg" are refused, and so is a longer extension that
// merely begins with pg.
TEST(PageProjectFile, ExtensionInAnyCase) {
    for (const char* p : {"/a/x.pg", "/a/x.PG", "x.Pg"})
        EXPECT_TRUE(IsPageProjectPath(p)) << p;
    for (const char* p : {"/a/x.hex", "pg", "/a/xpg", "/a/x.pgx"})
        EXPECT_FALSE(IsPageProjectPath(p)) << p;
}

namespace {

// The end record has no data, and its checksum holds: 01 + FF = 0x100.
const std::string kEnd = ":00000001FF\n";

} // namespace

TEST(HexRecordCheck, SoundFilesPass) {
    const std::string data = hexRecord(0, 0x0000, {1, 2, 3, 4});
    // Overlap is judged on full addresses. Linear segment 0001 and 8086 segment 1000 both put the
    // second copy at 0x10000, clear of the first at 0. Start address records (types 3 and 5) place
    // no data. The record at 0xFFFC fills the segment up to 0xFFFF and does not pass it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"data and end", data + kEnd},
        {"CR LF as read", ":0400000001020304F2\r\n:00000001FF\r\n"},
        {"comment lines and blank lines", "; made by hand\n\n" + data + "\n" + kEnd},
        {"blanks after a record", ":0400000001020304F2  \n" + kEnd},
        {"lower-case digits", ":040000000a0b0c0dce\n" + kEnd},
        {"record ending exactly at the segment end", hexRecord(0, 0xFFFC, {1, 2, 3, 4}) + kEnd},
        {"same offset in another linear segment",
         data + hexRecord(4, 0, {0, 1}) + data + hexRecord(5, 0, {0, 0, 1, 0}) + kEnd},
        {"same offset in another 8086 segment",
         data + hexRecord(2, 0, {0x10, 0}) + data + hexRecord(3, 0, {0, 0, 1, 0}) + kEnd},
        {"records adjacent, out of order", hexRecord(0, 4, {5, 6}) + data + kEnd},
        {"empty data record", hexRecord(0, 0, {}) + data + kEnd},
    };
    // CheckHexRecords returns the first fault, so an empty result means that the text passed.
    for (const auto& [name, text] : cases)
        EXPECT_FALSE(CheckHexRecords(SplitTransferLines(text))) << name;
}

TEST(HexRecordCheck, FirstFaultIsNamedWithItsLine) {
    const std::string data = hexRecord(0, 0x0100, {1, 2, 3, 4});
    using Kind = HexFault::Kind;
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        int line;
    };
    const Case cases[] = {
        {"wrong record checksum", data + ":0400000001020304F3\n" + kEnd, Kind::BadLine, 2},
        {"pair not hexadecimal", data + ":04000000010G0304F2\n" + kEnd, Kind::BadLine, 2},
        {"odd number of digits", data + ":0400000001020304F\n" + kEnd, Kind::BadLine, 2},
        {"fewer bytes than the count", ":0500000001020304F1\n" + kEnd, Kind::BadLine, 1},
        {"colon alone", "; x\n:\n" + data + kEnd, Kind::BadLine, 2},
        {"record type 06", data + hexRecord(6, 0, {}) + kEnd, Kind::BadLine, 2},
        {"record type FF", data + hexRecord(0xFF, 0, {}) + kEnd, Kind::BadLine, 2},
        {"extended address of one byte", hexRecord(4, 0, {1}) + data + kEnd, Kind::BadLine, 1},
        {"end record carrying data", data + hexRecord(1, 0, {1}), Kind::BadLine, 2},
        {"record after the end record", data + kEnd + data, Kind::BadLine, 3},
        {"overlapping records", data + hexRecord(0, 0x0102, {5, 6, 7, 8}) + kEnd, Kind::BadLine, 2},
        {"overlap inside an earlier record",
         hexRecord(0, 0x0100, std::vector<unsigned>(16, 9)) + hexRecord(0, 0x0104, {1}) + kEnd, Kind::BadLine,
         2},
        {"overlap across linear segments",
         hexRecord(4, 0, {0, 1}) + data + hexRecord(2, 0, {0x10, 0}) + hexRecord(0, 0x0100, {1}) + kEnd,
         Kind::BadLine, 4},
        {"record past its segment end", data + hexRecord(0, 0xFFFE, {1, 2, 3, 4}) + kEnd, Kind::BadLine, 2},
        {"no end record", data, Kind::NoEndRecord, 0},
        {"no data records", "; nothing\n" + kEnd, Kind::NoData, 0},
        {"empty file", "", Kind::NoData, 0},
    };
    for (const auto& c : cases) {
        auto fault = CheckHexRecords(SplitTransferLines(c.text));
        // The optional is read below, so a case without a fault must stop here.
        ASSERT_TRUE(fault) << c.name;
        EXPECT_EQ(fault->kind, c.kind) << c.name;
        EXPECT_EQ(fault->line, c.line) << c.name;
    }
    // Only a bad line puts its number into the message; the two file faults ignore it.
    EXPECT_EQ(HexFaultMessage({Kind::BadLine, 7}, "/u/app.hex"),
              "Line 7 of /u/app.hex is not a valid HEX record.");
    EXPECT_EQ(HexFaultMessage({Kind::NoEndRecord, 0}, "/u/app.hex"), "File /u/app.hex has no end record.");
    EXPECT_EQ(HexFaultMessage({Kind::NoData, 0}, "/u/app.hex"), "File /u/app.hex has no data records.");
}

TEST(TransferFileReading, FolderOrMissingFileReadsAsNothing) {
    testsupport::TempDir dir;
    // Folders with the names of transfer files: that the path exists is not enough.
    std::filesystem::create_directories(dir / "app.hex");
    std::filesystem::create_directories(dir / "project.pg");
    EXPECT_FALSE(ReadFileBytes((dir / "app.hex").string()));
    EXPECT_FALSE(ReadTransferLines((dir / "app.hex").string()));
    EXPECT_FALSE(ReadPageProject((dir / "project.pg").string()));
    EXPECT_FALSE(ReadFileBytes((dir / "gone.hex").string()));
    testsupport::writeFile(dir / "a.hex", "x\r\ny");
    // The raw bytes come back with their CR. Dropping it is the work of the line splitting, not of
    // the reading.
    EXPECT_EQ(ReadFileBytes((dir / "a.hex").string()), std::optional<std::string>("x\r\ny"));
}
