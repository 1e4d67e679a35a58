// Every text of every language of a full language file, through the library's exports, as
// the program asks for them: the current section, then one text after another.
#include "vazi/exports/Vazi_TVL.h"

#include "support/ManyLanguages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string currentSection(const std::string& file) {
    std::vector<char> out(VAZI_MAX_LANGUAGE_TEXT);
    TVL_Language_GetCurrentLanguageSection(file.c_str(), out.data());
    return out.data();
}

std::string currentTextFile(const std::string& file) {
    std::vector<char> out(VAZI_MAX_LANGUAGE_TEXT);
    TVL_Language_GetCurrentFileLanguage(file.c_str(), out.data());
    return out.data();
}

TEST(LanguageExportsAll, EveryLanguageShowsItsOwnWordsForEveryText) {
    testsupport::TempDir dir;
    const auto languages = testsupport::makeManyLanguages();
    languages.writeInto(dir.path());
    const std::string file = (dir / "Tvl_Lang.ini").string();
    for (const auto& section : languages.sections) {
        TVL_Language_SetLanguageSection(file.c_str(), section.c_str());
        ASSERT_EQ(currentSection(file), section);
        // Only the last language keeps its texts in a file of its own.
        EXPECT_EQ(currentTextFile(file).empty(), section != languages.sections.back());
        for (int n = languages.kFirstText; n < languages.kFirstText + languages.kTexts; ++n) {
            std::vector<char> inOut(VAZI_MAX_LANGUAGE_TEXT);
            TVL_Language_GetStringInLanguage(file.c_str(), section.c_str(), std::to_string(n).c_str(),
                                             inOut.data());
            ASSERT_EQ(std::string(inOut.data()), languages.expected(section, n)) << section << " " << n;
        }
    }
}

} // namespace
