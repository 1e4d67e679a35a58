// Small text operations and the path operations of the file helper.
#include "vazi/commands/StringHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    std::string text;
    std::string first;
    std::string rest;
};

TEST(StringHelpers, SplitFirstFolderAnswersThePartBeforeTheFirstSlashAndKeepsTheRest) {
    const std::vector<SplitCase> cases{
        {"A/B/C", "A", "B/C"}, {"ABC", "ABC", ""}, {"/X", "", "X"}, {"", "", ""}, {"A/", "A", ""}};
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(vazi::SplitFirstFolder(text), c.first) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(StringHelpers, MarkersCutBeforeAndAfterTheFirstOccurrence) {
    EXPECT_EQ(vazi::StringBeforeMarker("NAME.FRM", "."), "NAME");
    EXPECT_EQ(vazi::StringBeforeMarker("NAME.FRM", "#"), "NAME.FRM");
    EXPECT_EQ(vazi::StringBeforeMarker("A.B.C", "."), "A");
    EXPECT_EQ(vazi::StringAfterMarker("NAME.FRM", "."), "FRM");
    EXPECT_EQ(vazi::StringAfterMarker("NAME.FRM", "#"), "");
    EXPECT_EQ(vazi::StringAfterMarker("A.B.C", "."), "B.C");
    EXPECT_EQ(vazi::StringAfterMarker("A::B", "::"), "B");
}

TEST(StringHelpers, TrimRightBlanksRemovesOnlyTrailingBlanksInPlace) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"AB  ", "AB"}, {"   ", ""}, {"", ""}, {" A B", " A B"}, {"A\t ", "A\t"}};
    for (const auto& [in, out] : cases) {
        std::vector<char> buffer(in.begin(), in.end());
        buffer.push_back('\0');
        buffer.push_back('X'); // beyond the NUL: never touched
        vazi::TrimRightBlanks(buffer.data());
        EXPECT_EQ(std::string(buffer.data()), out) << '"' << in << '"';
        EXPECT_EQ(buffer.back(), 'X');
    }
    vazi::TrimRightBlanks(nullptr);
}

TEST(StringHelpers, LeadingAlnumTakesTheRunOfAsciiLettersDigitsAndExtras) {
    EXPECT_EQ(vazi::LeadingAlnum("C:/x"), "C");
    EXPECT_EQ(vazi::LeadingAlnumOr("C:/x", ":/"), "C:/x");
    EXPECT_EQ(vazi::LeadingAlnum(" abc"), "");
    EXPECT_EQ(vazi::LeadingAlnum("Abc12"), "Abc12");
    EXPECT_EQ(vazi::LeadingAlnum("Caf\xE9"), "Caf"); // accented letters are not ASCII
    EXPECT_EQ(vazi::LeadingAlnum(""), "");
}

TEST(StringHelpers, BytesToTextKeepsZeroBytes) {
    const unsigned char bytes[] = {0x41, 0x00, 0x42};
    const std::string text = vazi::BytesToText(bytes, 3);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0], 'A');
    EXPECT_EQ(text[1], '\0');
    EXPECT_EQ(text[2], 'B');
    EXPECT_EQ(vazi::BytesToText(bytes, 0), "");
}

TEST(PathHelpers, JoinPathPutsExactlyOneSlashBetween) {
    EXPECT_EQ(vazi::FileHelper_JoinPath("", "a.txt"), "a.txt");
    for (const std::string folder : {"/x", "/x/"})
        for (const std::string name : {"a.txt", "/a.txt"})
            EXPECT_EQ(vazi::FileHelper_JoinPath(folder, name), "/x/a.txt") << folder << " + " << name;
    EXPECT_EQ(vazi::FileHelper_JoinPath("/", "a.txt"), "/a.txt");
    EXPECT_EQ(vazi::FileHelper_JoinPath("rel", "a.txt"), "rel/a.txt");
}

TEST(PathHelpers, FileNameAndFolderSplitAtTheLastSlash) {
    EXPECT_EQ(vazi::FileHelper_FileNameOf("b.txt"), "b.txt");
    EXPECT_EQ(vazi::FileHelper_FolderOf("b.txt"), "b.txt");
    EXPECT_EQ(vazi::FileHelper_FileNameOf("/a/b.txt"), "b.txt");
    EXPECT_EQ(vazi::FileHelper_FolderOf("/a/b.txt"), "/a");
    EXPECT_EQ(vazi::FileHelper_FileNameOf("/a/"), "");
    EXPECT_EQ(vazi::FileHelper_FolderOf("/a/"), "/a");
    // A file in the root keeps the root as its folder, so that joining stays absolute.
    EXPECT_EQ(vazi::FileHelper_FolderOf("/b.txt"), "/");
    EXPECT_EQ(vazi::FileHelper_JoinPath(vazi::FileHelper_FolderOf("/b.txt"), "c.txt"), "/c.txt");
}

TEST(PathHelpers, ModuleFolderIsAbsoluteAndEndsWithASlash) {
    const std::string folder = vazi::FileHelper_GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
}

} // namespace
