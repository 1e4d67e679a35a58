// PDF417 symbols: the plan of compactions, the codewords of each compaction, the error level,
// the choice of rows and columns, and how a field draws the symbol onto the canvas.
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/pdf417/Pdf417.h"
#include "vazi/emulator/pdf417/Pdf417Internal.h"
#include "vazi/emulator/pdf417/Pdf417Tables.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vazi::emu;

namespace {

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The data codewords a text compacts into (without the length descriptor).
std::vector<int> dataCodewords(const std::string& text) {
    std::array<std::uint16_t, 928> words{};
    int count = 1;
    pdf417::CodewordList list{words, count};
    EXPECT_TRUE(pdf417::Compact(bytesOf(text), list)) << text;
    return {words.begin() + 1, words.begin() + count};
}

std::string planOf(const std::string& text) {
    std::string kinds;
    for (const auto& s : pdf417::PlanSegments(bytesOf(text)))
        kinds += s.kind;
    return kinds;
}

Pdf417Params rawSymbol(int count, std::uint32_t options = kPdf417RawCodewords) {
    Pdf417Params p;
    Pdf417Init(p);
    p.options = options | kPdf417RawCodewords;
    p.codewordCount = count;
    p.codewords[0] = static_cast<std::uint16_t>(count);
    for (int i = 1; i < count; ++i)
        p.codewords[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * 7 % 900);
    return p;
}

TEST(Pdf417Tables, PatternsAndGeneratorsAreTheStandardsFirstEntries) {
    EXPECT_EQ(kPdf417Patterns[0][0], 0x1D5C0u);
    const auto level0 = Pdf417Coefficients(0);
    ASSERT_EQ(level0.size(), 2u);
    EXPECT_EQ(level0[0], 27);
    EXPECT_EQ(level0[1], 917);
    const auto level1 = Pdf417Coefficients(1);
    EXPECT_EQ(std::vector<int>(level1.begin(), level1.end()), (std::vector<int>{522, 568, 723, 809}));
    EXPECT_EQ(Pdf417Coefficients(8).size(), 512u);
    EXPECT_EQ(Pdf417Coefficients(9).size(), 2u) << "a level outside 0-8 is taken as 0";
}

TEST(Pdf417Plan, RunsJoinWhereOneModeCostsLessThanSwitching) {
    struct Case {
        std::string text;
        std::string plan;
    };
    const Case cases[] = {
        {"AB1234567890123CD", "TNT"}, // 13 digits make a numeric run
        {"AB123456789012CD", "T"},    // 12 stay in the text
        {"123456789012", "N"},        // a whole text of digits longer than 7
        {"1234567", "T"},             // ... but not of 7
        {"ABC\x80"
         "DEF",
         "T"}, // a lone byte between text runs
        {"A\x80"
         "B",
         "B"},              // ... too short: the byte run takes them
        {"Hello\x80", "T"}, // a long text run takes a lone byte
        {"\x80\x81"
         "AB\x82",
         "B"}, // byte runs take short text between them
        {"\x80\x81"
         "ABCDEFG\x82\x83",
         "BTB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(planOf(c.text), c.plan) << c.text;
}

TEST(Pdf417Compaction, CodewordsOfEachMode) {
    struct Case {
        std::string text;
        std::vector<int> words;
    };
    const Case cases[] = {
        // Alpha pairs, the last completed with the pad value; no latch before the first run.
        {"ABCDE", {1, 63, 149}},
        // 12 digits through the mixed sub-mode and back to alpha.
        {"AB123456789012CD", {1, 841, 63, 125, 187, 249, 1, 88, 63}},
        // A lone byte inside text: a byte shift with the byte as a whole codeword.
        {"AB\x80"
         "CD",
         {1, 913, 128, 63}},
        // Lower case latch, then an alpha shift for one capital.
        {"aB", {810, 811}},
        // Three punctuation characters latch into punctuation.
        {"A!!!", {28, 760, 310}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataCodewords(c.text), c.words) << c.text;
}

TEST(Pdf417Compaction, LatchesOfByteAndNumericRuns) {
    const auto six = dataCodewords("\x80\x81\x82\x83\x84\x85");
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[0], 924);
    const auto seven = dataCodewords("\x80\x81\x82\x83\x84\x85\x86");
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven[0], 901);
    EXPECT_EQ(seven[6], 0x86) << "the byte beyond the group of six stands alone";

    const auto thirteen = dataCodewords("AB1234567890123CD");
    ASSERT_EQ(thirteen.size(), 9u);
    EXPECT_EQ(thirteen[0], 1);
    EXPECT_EQ(thirteen[1], 902);
    EXPECT_EQ(thirteen[7], 900) << "text after the digits latches back";
    EXPECT_EQ(thirteen[8], 63);
    const auto twelve = dataCodewords("AB123456789012CD");
    for (int w : twelve)
        EXPECT_NE(w, 902);
    // 44 digits a group: 45 digits make a group of 15 and one of 1 codeword.
    EXPECT_EQ(dataCodewords(std::string(45, '7')).size(), 1u + 15u + 1u);
}

TEST(Pdf417Paint, ErrorLevelFollowsTheCodewordCount) {
    for (const auto& [count, level] : std::vector<std::pair<int, int>>{{40, 2}, {41, 3}, {161, 4}}) {
        Pdf417Params p = rawSymbol(count);
        Pdf417Paint(p);
        ASSERT_EQ(p.error, kPdf417NoError) << count;
        EXPECT_EQ(p.errorLevel, level) << count;
        EXPECT_EQ(p.codewordCount, p.rows * p.columns);
        EXPECT_EQ(p.codewords[0], p.codewordCount - (2 << p.errorLevel)) << "length counts the pad codewords";
    }
    // The field's own level is used, but never above what the spare codewords allow.
    Pdf417Params p = rawSymbol(900, kPdf417UseErrorLevel);
    p.errorLevel = 8;
    Pdf417Paint(p);
    ASSERT_EQ(p.error, kPdf417NoError);
    EXPECT_LE(p.errorLevel, 3);
    EXPECT_LE(p.codewordCount, 928);
}

TEST(Pdf417Paint, GivenRowsAndColumnsBoundTheSymbol) {
    for (const auto& [count, error] :
         std::vector<std::pair<int, int>>{{28, 0}, {29, kPdf417RectangleTooSmall}}) {
        Pdf417Params p = rawSymbol(count, kPdf417UseErrorLevel);
        p.errorLevel = 0;
        p.givenColumns = 5;
        p.givenRows = 10;
        Pdf417Paint(p);
        EXPECT_EQ(p.error, error) << count;
        if (error) {
            EXPECT_TRUE(p.bits.empty());
            continue;
        }
        EXPECT_EQ(p.columns, 3);
        EXPECT_EQ(p.rows, 10);
        EXPECT_EQ(p.bitColumns, 3 * 17 + 69);
        EXPECT_EQ(p.bitLength, 10 * 15);
    }
    Pdf417Params rows = rawSymbol(30);
    rows.givenRows = 4;
    Pdf417Paint(rows);
    EXPECT_EQ(rows.rows, 4);
    EXPECT_EQ(rows.columns, (30 + 8 - 1) / 4 + 1);
    Pdf417Params columns = rawSymbol(30);
    columns.givenColumns = 7;
    Pdf417Paint(columns);
    EXPECT_EQ(columns.columns, 5);
    EXPECT_EQ(columns.rows, (30 + 8 - 1) / 5 + 1);
}

TEST(Pdf417Paint, OptionsShapeAndInvertTheSymbol) {
    Pdf417Params fixed = rawSymbol(10, kPdf417FixedRectangle);
    fixed.rows = 10;
    fixed.columns = 5;
    Pdf417Paint(fixed);
    EXPECT_EQ(fixed.rows, 10);
    EXPECT_EQ(fixed.columns, 5);
    EXPECT_EQ(fixed.codewordCount, 50);

    // Given columns outrank a kept rectangle, and the symbol is counted by what it became.
    Pdf417Params overruled = rawSymbol(10, kPdf417FixedRectangle);
    overruled.rows = 90;
    overruled.columns = 1;
    overruled.givenColumns = 16;
    Pdf417Paint(overruled);
    EXPECT_EQ(overruled.columns, 14);
    EXPECT_EQ(overruled.codewordCount, overruled.rows * overruled.columns);

    Pdf417Params fixedRows = rawSymbol(100, kPdf417FixedRows);
    fixedRows.rows = 5;
    Pdf417Paint(fixedRows);
    EXPECT_EQ(fixedRows.rows, 5);
    EXPECT_EQ(fixedRows.columns, (100 + 16 - 1) / 5 + 1);

    Pdf417Params fixedColumns = rawSymbol(100, kPdf417FixedColumns);
    fixedColumns.columns = 4;
    Pdf417Paint(fixedColumns);
    EXPECT_EQ(fixedColumns.columns, 4);
    EXPECT_EQ(fixedColumns.rows, 29);

    Pdf417Params plain = rawSymbol(20);
    Pdf417Params inverted = rawSymbol(20, kPdf417Invert);
    Pdf417Paint(plain);
    Pdf417Paint(inverted);
    ASSERT_EQ(plain.bits.size(), inverted.bits.size());
    for (std::size_t i = 0; i < plain.bits.size(); ++i)
        ASSERT_EQ(plain.bits[i], static_cast<std::uint8_t>(~inverted.bits[i]));
}

TEST(Pdf417Paint, RowsStartAndEndWithTheirPatternsAndIndicators) {
    Pdf417Params p = rawSymbol(20);
    Pdf417Paint(p);
    ASSERT_EQ(p.error, kPdf417NoError);
    auto bitsAt = [&](int row, int first, int n) {
        std::uint32_t v = 0;
        for (int i = first; i < first + n; ++i)
            v = v << 1 |
                ((p.bits[static_cast<std::size_t>(row * p.BytesPerRow() + i / 8)] >> (7 - i % 8)) & 1u);
        return v;
    };
    for (int row = 0; row < p.rows; ++row) {
        EXPECT_EQ(bitsAt(row, 0, 17), kPdf417StartPattern);
        EXPECT_EQ(bitsAt(row, p.bitColumns - 18, 18), kPdf417StopPattern);
    }
    // Row 0 (cluster 0): left indicator (rows - 1) / 3, right indicator columns - 1.
    EXPECT_EQ(bitsAt(0, 17, 17), kPdf417Patterns[0][static_cast<std::size_t>((p.rows - 1) / 3)]);
    EXPECT_EQ(bitsAt(0, 17 + 17 * (p.columns + 1), 17),
              kPdf417Patterns[0][static_cast<std::size_t>(p.columns - 1)]);
    // Row 1 (cluster 3): left indicator level x 3 + (rows - 1) mod 3.
    EXPECT_EQ(bitsAt(1, 17, 17),
              kPdf417Patterns[1][static_cast<std::size_t>(p.errorLevel * 3 + (p.rows - 1) % 3)]);
}

TEST(Pdf417Paint, RefusesTooMuchDataAndInconsistentRawCodewords) {
    Pdf417Params p;
    Pdf417Init(p);
    const std::string longest(500, 'x');
    p.text = longest;
    Pdf417Paint(p);
    EXPECT_EQ(p.error, kPdf417NoError);
    const std::string over(501, 'x');
    p.text = over;
    Pdf417Paint(p);
    EXPECT_EQ(p.error, kPdf417DataTooLong);
    EXPECT_TRUE(p.bits.empty());
    EXPECT_EQ(p.bitLength, 0);

    const std::string withNul("ABC\0DEF", 7);
    p.text = withNul;
    Pdf417Paint(p);
    EXPECT_EQ(p.codewords[1], 1) << "the text ends at its NUL";

    Pdf417Params wrong = rawSymbol(10);
    wrong.codewords[0] = 9;
    Pdf417Paint(wrong);
    EXPECT_EQ(wrong.error, kPdf417RectangleTooSmall);
    Pdf417Params none = rawSymbol(0);
    Pdf417Paint(none);
    EXPECT_EQ(none.error, kPdf417RectangleTooSmall);
}

} // namespace
