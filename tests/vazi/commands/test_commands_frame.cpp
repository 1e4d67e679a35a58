// The common command frame and the field forms every builder writes.
#include "vazi/commands/PrinterCommandFrame.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace frame = vazi::PrinterCommandFrame;

namespace {

// The escape byte has a literal of its own because a hex escape takes in every hex digit that
// follows. Written as "\x1b01,0" the digits would join the escape, so the rest is appended at run
// time.
std::string Esc(const std::string& rest) {
    return "\x1b" + rest;
}

// The expected text is the whole frame, escape byte included, so a row also fails if anything
// stands before or after the address.
struct FrameCase {
    bool flag;
    std::uint16_t number;
    std::string expected;
};

class CommandFrame : public ::testing::TestWithParam<FrameCase> {};

// With the flag set, 7 becomes "07,0": two digits, a comma and a zero. A clear flag, or a number
// outside 1 to 99, gives the plain "0" instead of an error.
TEST_P(CommandFrame, AddressesOnlyNetworkNumbersOneToNinetyNine) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(frame::Build(c.flag, c.number), c.expected);
}

// The rows stand on both sides of each limit, 0 and 1, then 99 and 100. The pair false, 5 shows
// that a usable number is ignored while the flag is clear.
INSTANTIATE_TEST_SUITE_P(Pairs, CommandFrame,
                         ::testing::Values(FrameCase{false, 5, Esc("0")}, FrameCase{false, 0, Esc("0")},
                                           FrameCase{true, 0, Esc("0")}, FrameCase{true, 1, Esc("01,0")},
                                           FrameCase{true, 7, Esc("07,0")}, FrameCase{true, 42, Esc("42,0")},
                                           FrameCase{true, 99, Esc("99,0")}, FrameCase{true, 100, Esc("0")},
                                           FrameCase{true, 65535, Esc("0")}));

TEST(CommandFields, FixedWidthCutsOrPadsWithBlanks) {
    EXPECT_EQ(frame::Name15(""), std::string(15, ' '));
    EXPECT_EQ(frame::Name15("ARIAL"), "ARIAL" + std::string(10, ' '));
    EXPECT_EQ(frame::Name15("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(frame::Name10("ABCDEFGHIJ"), "ABCDEFGHIJ");
    EXPECT_EQ(frame::Name10("ABCDEFGHIJK"), "ABCDEFGHIJ");
    EXPECT_EQ(frame::Name10("SPEED"), "SPEED     ");
}

struct LongCase {
    std::string text;
    std::int32_t expected;
};

// Leading white space and one sign are accepted, then digits up to the first other character, so
// "- 5" gives 0 and "12,34" gives 12. Results stop at the 32-bit limits even where the platform's
// long is wider.
TEST(CommandFields, TextToLongReadsLikeTheCLibraryOnA32BitLong) {
    const LongCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {" 42x", 42},
        {"\t\n\v\f\r 7", 7},
        {"+15", 15},
        {"-5", -5},
        {"- 5", 0},
        {"+-5", 0},
        {"0012", 12},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483649", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
        {"12,34", 12},
    };
    for (const LongCase& c : cases)
        EXPECT_EQ(frame::TextToLong(c.text), c.expected) << "text: " << c.text;
}

// The width is a minimum that counts digits only: -5 at width 6 takes seven characters, and
// 1234567 keeps all its digits.
TEST(CommandFields, ZeroPaddedKeepsTheSignOutsideTheDigits) {
    EXPECT_EQ(frame::ZeroPadded(0, 6), "000000");
    EXPECT_EQ(frame::ZeroPadded(12, 6), "000012");
    EXPECT_EQ(frame::ZeroPadded(-5, 6), "-000005");
    EXPECT_EQ(frame::ZeroPadded(1234567, 6), "1234567");
    EXPECT_EQ(frame::ZeroPadded(-5, 3), "-005");
    EXPECT_EQ(frame::ZeroPadded(7, 1), "7");
    // The lowest value has no positive counterpart in its own type, so its digits can't be had by
    // plain negation.
    EXPECT_EQ(frame::ZeroPadded(std::numeric_limits<std::int32_t>::min(), 6), "-2147483648");
    EXPECT_EQ(frame::ZeroPadded(std::numeric_limits<long long>::min(), 6), "-9223372036854775808");
}

struct QtyCase {
    std::string text;
    std::string expected;
};

// "999999999999" first stops at 2147483647 and is then cut to 999999, while negative numbers pass
// through with their sign in front of the padded digits.
TEST(CommandFields, QuantityIsCappedOnlyFromAbove) {
    const QtyCase cases[] = {
        {"12", "000012"},           {"1234567", "999999"}, {"999999", "999999"},
        {"1000000", "999999"},      {"abc", "000000"},     {"", "000000"},
        {"-5", "-000005"},          {" 42x", "000042"},    {"-2147483649", "-2147483648"},
        {"999999999999", "999999"},
    };
    for (const QtyCase& c : cases)
        EXPECT_EQ(frame::Qty6(c.text), c.expected) << "text: " << c.text;
}

// Every 16-bit value divided by 100 gives the same text as the C library's "%0w.1f" in the
// C locale, while the library itself never consults the locale.
TEST(CommandFields, OneDecimalMatchesPrintfForEverySixteenBitValue) {
    // A null second argument only asks for the current locale. The expected text comes from
    // snprintf, whose decimal point follows that locale.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char expected[32];
    // The counter is wider than 16 bits; a 16-bit one would wrap to 0 after 65535 and the loop
    // would not end.
    for (unsigned v = 0; v <= 0xFFFF; ++v) {
        const double value = v / 100.0;
        // The width includes the point and the decimal, so 250 gives "02.5" here and "2.5" at
        // width 3.
        std::snprintf(expected, sizeof expected, "%04.1f", value);
        ASSERT_EQ(frame::FixedOneDecimal(value, 4), expected) << v;
        std::snprintf(expected, sizeof expected, "%03.1f", value);
        ASSERT_EQ(frame::FixedOneDecimal(value, 3), expected) << v;
    }
}

// Values far outside a command's range still come out whole, never cut or from stale bytes.
TEST(CommandFields, OneDecimalOfHugeValuesIsWrittenWhole) {
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // The largest double has 309 digits before the point; sign, point, decimal and terminator
    // bring that to 313 bytes.
    char expected[400];
    for (const double value : {1e20, -1e64, 1e300, -std::numeric_limits<double>::max()}) {
        std::snprintf(expected, sizeof expected, "%04.1f", value);
        EXPECT_EQ(frame::FixedOneDecimal(value, 4), expected) << value;
    }
}

} // namespace
