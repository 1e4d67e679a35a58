// Code 128 escape tokens turned into the printer's special bytes.
#include "vazi/commands/Code128Data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using namespace vazi::code128;

std::string b(std::initializer_list<int> bytes) {
    std::string s;
    for (int v : bytes)
        s += static_cast<char>(v);
    return s;
}

struct EscapeCase {
    const char* data;
    bool atForm;
    std::string expected;
};

class Code128Escapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Code128Escapes, TokensOfTheChosenFormBecomeOneByte) {
    const auto& c = GetParam();
    EXPECT_EQ(Bc128EscapesToBytes(c.data, c.atForm), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Code128Escapes,
    ::testing::Values(EscapeCase{"@A123@1456", true, b({0x8D}) + "123" + b({0x7F}) + "456"},
                      EscapeCase{"@A123@1456", false, "@A123@1456"},
                      EscapeCase{"\\CC1234\\FN1", false, b({0x8F}) + "1234" + b({0x7F})},
                      EscapeCase{"\\CC1234\\FN1", true, "\\CC1234\\FN1"},
                      EscapeCase{"@a@s\\ca\\fn1", true, "@a@s\\ca\\fn1"},
                      EscapeCase{"@a@s\\ca\\fn1", false, "@a@s\\ca\\fn1"},
                      EscapeCase{"@A@B@C@1@2@3@4@S", true,
                                 b({0x8D, 0x8E, 0x8F, 0x7F, 0x80, 0x81, 0x9D, 0x90})},
                      EscapeCase{"\\CA\\CB\\CC\\FN1\\FN2\\FN3\\FN4\\SH", false,
                                 b({0x8D, 0x8E, 0x8F, 0x7F, 0x80, 0x81, 0x9D, 0x90})},
                      // Left to right, not overlapping: "@@A" keeps its first '@'.
                      EscapeCase{"@@A", true, "@" + b({0x8D})},
                      // A replaced byte never forms a new token with its neighbours.
                      EscapeCase{"\\\\CA", false, "\\" + b({0x8D})}, EscapeCase{"plain", true, "plain"}));

TEST(Code128Escapes, ResultIsNeverLongerThanTheData) {
    for (const char* data : {"@A@B@C", "\\FN4\\FN4x", "x@Sy", "\\SH\\CA", ""}) {
        EXPECT_LE(Bc128EscapesToBytes(data, true).size(), std::string(data).size());
        EXPECT_LE(Bc128EscapesToBytes(data, false).size(), std::string(data).size());
    }
}

TEST(Code128TokensPresent, ListsEachTokenOnceInTableOrder) {
    std::string out = "untouched";
    EXPECT_EQ(Bc128TokensPresent("", out, true), 0);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(Bc128TokensPresent("@S x @1 @A @1 @A", out, true), 3);
    EXPECT_EQ(out, b({0x8D, 0x7F, 0x90}));
    EXPECT_EQ(Bc128TokensPresent("\\FN4\\CB", out, false), 2);
    EXPECT_EQ(out, b({0x8E, 0x9D}));
    EXPECT_EQ(Bc128TokensPresent("@A@B@C@1@2@3@4@S@A", out, true), 8);
}

TEST(Code128Fnc1Present, AnswersTheTildeFormWhenFnc1IsThere) {
    std::string out = "untouched";
    EXPECT_EQ(Bc128Fnc1Present("", out, true), 0);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(Bc128Fnc1Present("ab~1cd", out, true), 2);
    EXPECT_EQ(out, "~1");
    EXPECT_EQ(Bc128Fnc1Present("ab\\FN1", out, true), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Bc128Fnc1Present("ab\\FN1", out, false), 2);
    EXPECT_EQ(out, "~1");
}

TEST(Code128BracesConvert, ModeZeroGivesBytes) {
    std::string out;
    EXPECT_EQ(Bc128BracesConvert("{FNC1}A{FNC4}@B{CR}{LF}{US}", out, 0), 7);
    EXPECT_EQ(out, b({0x7F}) + "A" + b({0x9D, 0x8E, 13, 10, 31}));
    // The NUL name is dropped: its byte would end the text.
    EXPECT_EQ(Bc128BracesConvert("a{NUL}b{SOH}", out, 0), 3);
    EXPECT_EQ(out, "ab" + b({1}));
}

TEST(Code128BracesConvert, ModeOneGivesTheTildeForm) {
    std::string out;
    EXPECT_EQ(Bc128BracesConvert("~x{FNC1}{FNC6}@1{NUL}{US}", out, 1),
              static_cast<int>(std::string("~~x~1~6~1~d000~d031").size()));
    EXPECT_EQ(out, "~~x~1~6~1~d000~d031");
}

// Every name of both conversion modes, one at a time between two letters.
TEST(Code128BracesConvert, EveryNameOfBothModes) {
    const char* controls[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    struct Row {
        std::string name;
        std::string mode0; // what stands between the letters after mode 0
        std::string mode1; // ... after mode 1
    };
    std::vector<Row> rows = {
        {"{FNC1}", b({0x7F}), "~1"},      {"{FNC2}", b({0x80}), "~2"},      {"{FNC3}", b({0x81}), "~3"},
        {"{FNC4}", b({0x9D}), "~4"},      {"{FNC5}", "{FNC5}", "~5"},       {"{FNC6}", "{FNC6}", "~6"},
        {"@A", b({0x8D}), "@A"},          {"@B", b({0x8E}), "@B"},          {"@C", b({0x8F}), "@C"},
        {"@1", b({0x7F}), "~1"},          {"@2", b({0x80}), "@2"},          {"@3", b({0x81}), "@3"},
        {"@4", b({0x9D}), "@4"},          {"@S", b({0x90}), "@S"},          {"~", "~", "~~"},
        {"\\FN1", "\\FN1", "\\FN1"},
    };
    for (int c = 0; c < 32; ++c) {
        char code[8];
        std::snprintf(code, sizeof code, "~d%03d", c);
        rows.push_back({std::string("{") + controls[c] + "}", c == 0 ? std::string() : b({c}), code});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string out;
        EXPECT_EQ(Bc128BracesConvert("x" + r.name + "y", out, 0), static_cast<int>(r.mode0.size() + 2));
        EXPECT_EQ(out, "x" + r.mode0 + "y");
        EXPECT_EQ(Bc128BracesConvert("x" + r.name + "y", out, 1), static_cast<int>(r.mode1.size() + 2));
        EXPECT_EQ(out, "x" + r.mode1 + "y");
    }
}

TEST(Code128BracesConvert, OtherModesLeaveTheDataAlone) {
    std::string out;
    EXPECT_EQ(Bc128BracesConvert("{FNC1}@A~", out, 2), 9);
    EXPECT_EQ(out, "{FNC1}@A~");
}

} // namespace
