#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <limits>

#include <clocale>

using namespace platform;

TEST(CodePage, CaseMappingFollowsWindows1252WhateverTheLocale) {
    std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(toUpper("abc\xE9\xFF\x9A\xF7z"), "ABC\xC9\x9F\x8A\xF7Z");
    EXPECT_EQ(toLower("ABC\xC9\x9F\x8A\xD7Z"), "abc\xE9\xFF\x9A\xD7z");
    EXPECT_EQ(toUpper("\xDF"), "\xDF"); // sharp s has no single-byte capital
    EXPECT_TRUE(equalsNoCase("Fran\xE7" "ais", "FRAN\xC7" "AIS"));
    EXPECT_FALSE(equalsNoCase("abc", "abcd"));
    EXPECT_LT(compareNoCase("abc", "ABD"), 0);
    std::setlocale(LC_ALL, "C");
}

TEST(CodePage, IntegerParsing) {
    struct Case {
        const char* text;
        std::optional<long long> whole;
        long long leading;
    };
    const Case cases[] = {
        {"42", 42, 42},         {" -7 ", -7, -7},     {"+3", 3, 3},          {"12ab", std::nullopt, 12},
        {"", std::nullopt, 0},  {"abc", std::nullopt, 0}, {"-", std::nullopt, 0},
        {"99999999999999999999", std::nullopt, 9223372036854775807LL},
        {"+-5", std::nullopt, 0},  {"-+5", std::nullopt, 0}, {"--5", std::nullopt, 0}, {"+", std::nullopt, 0},
        {"- 5", std::nullopt, 0},  {"12 34", std::nullopt, 12},
        // The ends of the 64-bit range, and one past them, saturating.
        {"9223372036854775807", 9223372036854775807LL, 9223372036854775807LL},
        {"-9223372036854775808x", std::nullopt, std::numeric_limits<long long>::min()},
        {"-9223372036854775809", std::nullopt, std::numeric_limits<long long>::min()},
        {"-99999999999999999999", std::nullopt, std::numeric_limits<long long>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseInteger(c.text), c.whole) << c.text;
        EXPECT_EQ(leadingInteger(c.text), c.leading) << c.text;
    }
    EXPECT_EQ(toDecimal(-1234), "-1234");
}

TEST(CodePage, ZeroFilledDecimal) {
    struct Case {
        long long value;
        std::size_t width;
        const char* text;
    };
    const Case cases[] = {
        {7, 2, "07"}, {0, 3, "000"}, {12, 2, "12"}, {123, 2, "123"}, {-1, 2, "-1"}, {-5, 3, "-5"}, {5, 0, "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(toDecimalZeroFilled(c.value, c.width), c.text) << c.value << "/" << c.width;
}

TEST(CodePage, Trimming) {
    EXPECT_EQ(trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(trimLeft("  a "), "a ");
    EXPECT_EQ(trimRight("  a "), "  a");
    EXPECT_EQ(trim("   "), "");
}
