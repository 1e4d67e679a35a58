// Resources built into the library: the two TrueType fonts.
#include "vazi/commands/ResourceBlob.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string fontFile(const char* name) {
    return std::string(TEST_SOURCE_ROOT) + "/resources/fonts/" + name;
}

struct FontCase {
    std::int32_t id;
    const char* file;
};

class EmbeddedFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(EmbeddedFont, LoadCopiesExactlyTheBytesOfItsFile) {
    const std::string expected = testsupport::readFile(fontFile(GetParam().file));
    ASSERT_FALSE(expected.empty());
    vazi::ResourceBlob blob(vazi::ResourceBlob::kFontType, GetParam().id, "font");
    EXPECT_EQ(blob.FindSize(), expected.size());
    EXPECT_TRUE(blob.Bytes().empty()); // nothing copied before a load
    ASSERT_EQ(blob.Load(), expected.size());
    ASSERT_EQ(blob.Bytes().size(), expected.size());
    EXPECT_EQ(std::string(blob.Bytes().begin(), blob.Bytes().end()), expected);
    // A TrueType file starts with the version 1.0 tag.
    EXPECT_EQ(expected.substr(0, 4), std::string("\0\1\0\0", 4));
}

INSTANTIATE_TEST_SUITE_P(Fonts, EmbeddedFont,
                         ::testing::Values(FontCase{vazi::ResourceBlob::kPreviewFontId, "DejaVuSans-Preview.ttf"},
                                           FontCase{vazi::ResourceBlob::kSecondFontId,
                                                    "DejaVuSansMono.ttf"}));

TEST(ResourceBlob, UnknownTypeOrIdAnswersZeroAndLeavesNoCopy) {
    vazi::ResourceBlob wrongId(256, 1007, "none");
    EXPECT_EQ(wrongId.FindSize(), 0u);
    EXPECT_EQ(wrongId.Load(), 0u);
    EXPECT_TRUE(wrongId.Bytes().empty());
    vazi::ResourceBlob wrongType(10, 1009, "none");
    EXPECT_EQ(wrongType.Load(), 0u);
}

TEST(ResourceBlob, ALoadReplacesThePreviousCopy) {
    vazi::ResourceBlob blob(256, 1009, "ARIAL");
    ASSERT_GT(blob.Load(), 0u);
    const std::size_t first = blob.Bytes().size();
    EXPECT_EQ(blob.Load(), first);
    EXPECT_EQ(blob.Bytes().size(), first);
    EXPECT_EQ(blob.Name(), "ARIAL");
}

TEST(ResourceBlob, TheFontLicenceShipsBesideTheFonts) {
    const std::string licence = testsupport::readFile(fontFile("LICENSE-DejaVu.txt"));
    EXPECT_NE(licence.find("Bitstream"), std::string::npos);
}

} // namespace
