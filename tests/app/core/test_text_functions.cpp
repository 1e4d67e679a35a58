/*
 * Pins down the text helpers, above all their position rules. Positions count from 1, and the
 * scanning functions move the caller's position forward, so that repeated calls walk through a
 * text. A search that finds no letter or digit answers 0. The edge cases cover empty markers,
 * missing markers and texts too long for a 16-bit length.
 */
#include "app/core/TextFunctions.h"

#include <gtest/gtest.h>

using namespace TextFunctions;

TEST(TextFunctions, ReplaceAllRepeatsOnlyWhileTheTextShrinks) {
    // Five blanks shrink to three, then two, then one, over repeated passes.
    EXPECT_EQ(ReplaceAll("  ", " ", "a     b"), "a b");
    // The replacement is longer than what it replaces, so there is a single pass; repeating it
    // would never end.
    EXPECT_EQ(ReplaceAll("a", "aa", "aba"), "aabaa");
    // The first pass turns the inner pair into a line feed, which forms a new pair with the
    // carriage return before it; the second pass removes that one.
    EXPECT_EQ(ReplaceAll("\r\n", "\n", "x\r\r\n\ny"), "x\n\ny") << "pairs formed by a replacement go too";
    EXPECT_EQ(ReplaceAll("\"", "", "\"q\""), "q");
    EXPECT_EQ(ReplaceAll("", "x", "abc"), "abc");
}

TEST(TextFunctions, ExtractBetweenWalksDelimitedItems) {
    // The literals are split because a hex escape takes in all hex digits that follow: without the
    // gap, A1, B22 and C would become part of the escape.
    const std::string text = "\x03" "A1\x04\x03" "B22\x04\x03" "C\x04";
    std::size_t position = 1;
    std::string value;
    std::vector<std::string> items;
    while (ExtractBetween("\x03", "\x04", position, text, value)) items.push_back(value);
    EXPECT_EQ(items, (std::vector<std::string>{"A1", "B22", "C"}));
    EXPECT_TRUE(value.empty());
}

TEST(TextFunctions, ExtractBetweenEdges) {
    std::string value;
    std::size_t position = 1;
    EXPECT_FALSE(ExtractBetween("[", "]", position, "abc[", value)) << "start marker on the last character";
    EXPECT_EQ(position, 1u);
    position = 0;
    // Position 0 lies before the first character and is refused, although the text would match.
    EXPECT_FALSE(ExtractBetween("[", "]", position, "[a]", value));
    position = 1;
    EXPECT_TRUE(ExtractBetween("[", "]", position, "[Level02][DataFonts]", value));
    EXPECT_EQ(value, "Level02");
    EXPECT_TRUE(ExtractBetween("[", "]", position, "[Level02][DataFonts]", value));
    EXPECT_EQ(value, "DataFonts");
    // The closing bracket is character 20, so the next search starts at 21, just past the text.
    EXPECT_EQ(position, 21u);
    position = 1;
    EXPECT_TRUE(ExtractBetween("[", "", position, "x[rest", value));
    EXPECT_EQ(value, "rest");
    // With no end marker the value takes the rest, and position 0 makes a further call fail, which
    // ends a loop.
    EXPECT_EQ(position, 0u);
    position = 1;
    EXPECT_TRUE(ExtractBetween("[", "]", position, "[open", value));
    EXPECT_EQ(value, "open");
    // A missing end marker also gives the rest, but the position becomes the text length plus the
    // marker's length: 5 + 1.
    EXPECT_EQ(position, 6u);
}

TEST(TextFunctions, ReadFieldSplitsAnAddress) {
    const std::string text = "10.11.12.13";
    // Unlike ExtractBetween, ReadField accepts 0 and starts at the first character, as it does
    // with 1.
    std::size_t position = 0;
    std::string field;
    std::vector<std::string> fields;
    while (ReadField(".", position, text, field)) fields.push_back(field);
    EXPECT_EQ(fields, (std::vector<std::string>{"10", "11", "12", "13"}));
    // Character 4 is the first digit of 11; an empty separator then returns everything from there.
    position = 4;
    EXPECT_TRUE(ReadField("", position, text, field));
    EXPECT_EQ(field, "11.12.13");
    EXPECT_EQ(position, text.size());
}

TEST(TextFunctions, LongTextsAreHandledLikeShortOnes) {
    // 40000 is beyond 32767, the largest signed 16-bit number.
    std::string text(40000, 'x');
    text += ".tail";
    std::size_t position = 1;
    std::string field;
    ASSERT_TRUE(ReadField(".", position, text, field));
    EXPECT_EQ(field.size(), 40000u);
    ASSERT_TRUE(ReadField(".", position, text, field));
    EXPECT_EQ(field, "tail");
    EXPECT_EQ(FindFirstLetterOrDigit(std::string(35000, ' ') + "a"), 35001u);
}

TEST(TextFunctions, PadCutTrimAndSplit) {
    EXPECT_EQ(PadText("AB", 5, "*", false), "AB***");
    EXPECT_EQ(PadText("AB", 5, "*", true), "***AB");
    // A text that is too long keeps its start, even when the padding would go in front.
    EXPECT_EQ(PadText("ABCDEF", 4, "*", true), "ABCD");
    EXPECT_EQ(PadText("AB", 4, "", false), "AB  ");
    // Only blanks are cut, so the tab stops the trimming and protects the blanks before it.
    EXPECT_EQ(TrimTrailingBlanks("ab  \t  "), "ab  \t");
    EXPECT_EQ(TextBefore("a:b:c", ":"), "a");
    EXPECT_EQ(TextBefore("abc", ":"), "abc");
    EXPECT_EQ(TextBefore("abc", ""), "");
    EXPECT_EQ(TextAfter("LOGO.FRM", "."), "FRM");
    EXPECT_EQ(TextAfter("LOGO", "."), "LOGO");
}

TEST(TextFunctions, LetterAndDigitTests) {
    EXPECT_FALSE(IsLetterOrDigit(std::string(1, '\0')));
    EXPECT_FALSE(IsLetterOrDigit("_"));
    EXPECT_TRUE(IsLetterOrDigit("z"));
    EXPECT_FALSE(IsLetterOrDigit("\xE9"));
    // Only the first character decides.
    EXPECT_TRUE(IsDigit("7x"));
    EXPECT_FALSE(IsDigit("x7"));
    EXPECT_EQ(FindFirstLetterOrDigit("\x01\x02 -A"), 5u);
    EXPECT_EQ(FindFirstLetterOrDigit("--"), 0u);
}

TEST(TextFunctions, ExtractBetweenBackwardTakesTheLastStartMarker) {
    struct Case {
        const char* end;
        std::size_t position;
        const char* text;
        bool found;
        const char* value;
        std::size_t newPosition;
    };
    // In "[a][bc]" the last start marker is character 4 and the end marker after it character 7,
    // so the position becomes 8. When nothing is found the position stays as it was.
    const Case cases[] = {
        // The position is not used backward; the value ends at the end marker after it.
        {"]", 0, "[a][bc]", true, "bc", 8},
        {"]", 99, "[a][bc]", true, "bc", 8},
        // Without an end marker the value runs to the end and the position is the marker's place.
        {"", 1, "[a][bc", true, "bc", 4},
        // No end marker after it: to the end, position past the text by the marker's length.
        {"]", 1, "[a][bc", true, "bc", 7},
        // The last start marker on the last character finds nothing.
        {"]", 5, "[a][", false, "", 5},
        {"]", 5, "abc", false, "", 5},
    };
    for (const auto& c : cases) {
        std::size_t position = c.position;
        // Starts filled, so the cases without a match prove that the value is emptied.
        std::string value = "old";
        EXPECT_EQ(ExtractBetween("[", c.end, position, c.text, value, true), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(position, c.newPosition) << c.text;
    }
}
