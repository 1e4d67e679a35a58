// Every text of every language of a full language file, through the program's language texts.
#include "CoreTestSupport.h"

#include "app/core/AllTexts.h"
#include "support/ManyLanguages.h"

#include <gtest/gtest.h>

TEST(AllTextsLanguages, EveryLanguageShowsItsOwnWordsForEveryText) {
    const auto languages = testsupport::makeManyLanguages();
    // The empty text keeps ProgramFolder from writing its small language file; writeInto supplies
    // the full one before the first request.
    coretest::ProgramFolder folder(true, "");
    languages.writeInto(folder.path());
    for (const auto& section : languages.sections) {
        AllTexts::ChangeLanguage(section);
        ASSERT_EQ(AllTexts::CurrentLanguageSection(), section);
        // The upper bound is exclusive: kTexts numbers starting at kFirstText.
        for (int n = languages.kFirstText; n < languages.kFirstText + languages.kTexts; ++n)
            ASSERT_EQ(AllTexts::GetText(n), languages.expected(section, n)) << section << " " << n;
    }
    // Going back to the first language after the last shows that no text of a later language is
    // kept.
    AllTexts::ChangeLanguage(languages.sections.front());
    EXPECT_EQ(AllTexts::GetText(languages.kFirstText),
              languages.expected(languages.sections.front(), languages.kFirstText));
}
