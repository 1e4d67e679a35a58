// Display languages: the table and letter SYSLANG selects, the menu's language order, and the
// texts error numbers name.
#include "EmulatorRunning.h"

#include "vazi/emulator/vars/MessageTables.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <string>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

using MessageTables = RunningPrinter;

TEST_F(MessageTables, SyslangSelectsTableAndLetter) {
    struct Case {
        int syslang;
        char letter;
        std::size_t entries;
    };
    const Case cases[] = {{0, 'E', 174}, {1, 'E', 174}, {2, 'F', 176}, {3, 'G', 176},
                          {4, 'N', 178}, {5, 'S', 176}, {6, 'I', 176}, {7, 'D', 177},
                          {8, 'E', 174}, {9, 'P', 175}, {10, 'C', 172}};
    for (const Case& c : cases) {
        emu::SystemVariableSetInt("SYSLANG", c.syslang);
        EXPECT_EQ(emu::LanguageGet(), c.syslang);
        EXPECT_EQ(emu::CurrentLanguageLetter(), c.letter) << c.syslang;
        EXPECT_EQ(emu::CurrentMessageTable().size(), c.entries) << c.syslang;
    }
}

TEST_F(MessageTables, EnglishTableAnchors) {
    const auto t = emu::MessageTableFor(1);
    ASSERT_EQ(t.size(), 174u);
    EXPECT_EQ(t[0], "No errors");
    EXPECT_EQ(t[34], "Bad line");
    EXPECT_EQ(t[158], "Machine speed too slow");
    EXPECT_EQ(t[161], "PDF417 error");
    EXPECT_EQ(t[162], "");
    EXPECT_EQ(t[167], "Tarvolin Zevodidev");
    EXPECT_EQ(t[171], "    NO          YES");
    EXPECT_EQ(t[173], "Nip roller closed");
}

TEST_F(MessageTables, TranslatedTablesDifferOnlyWhereKnown) {
    const auto english = emu::MessageTableFor(1);
    for (int lang : {2, 3, 4, 5, 6, 7, 9}) {
        const auto t = emu::MessageTableFor(lang);
        for (std::size_t i = 0; i < english.size(); ++i) {
            if (lang == 3 && i == 167) continue;
            EXPECT_EQ(t[i], english[i]) << lang << " " << i;
        }
    }
    EXPECT_EQ(emu::MessageTableFor(3)[167], "Tarvolin GmbH");
    for (int lang : {2, 3, 5, 6}) {
        EXPECT_EQ(emu::MessageTableFor(lang)[174], "Y line overflow") << lang;
        EXPECT_EQ(emu::MessageTableFor(lang)[175], "Trigger whilst updating") << lang;
    }
    EXPECT_EQ(emu::MessageTableFor(4)[177], "");
    EXPECT_EQ(emu::MessageTableFor(7)[176], "");
    EXPECT_EQ(emu::MessageTableFor(9)[174], "");
}

TEST_F(MessageTables, CzechLacksTwoEntriesSoLaterOnesSitLower) {
    const auto english = emu::MessageTableFor(1);
    const auto czech = emu::MessageTableFor(10);
    ASSERT_EQ(czech.size(), 172u);
    for (std::size_t i = 0; i < 158; ++i)
        EXPECT_EQ(czech[i], english[i]) << i;
    EXPECT_EQ(czech[158], "Counters bad. CINIT printer");
    EXPECT_EQ(czech[159], "Y line too long");
    for (std::size_t i = 162; i < 174; ++i)
        EXPECT_EQ(czech[i - 2], english[i]) << i;
}

TEST_F(MessageTables, MenuIndexStoresSyslang) {
    const int expected[] = {1, 3, 2, 4, 5, 6, 7, 8, 9, 10};
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(emu::SetLanguageByIndex(index), 1);
        EXPECT_EQ(emu::LanguageGet(), expected[index]) << index;
    }
    emu::SetLanguageByIndex(1);
    EXPECT_EQ(emu::CurrentLanguageLetter(), 'G');
    for (int index : {-1, 10, 12}) {
        emu::SetLanguageByIndex(index);
        EXPECT_EQ(emu::LanguageGet(), 1) << index;
        EXPECT_EQ(emu::CurrentLanguageLetter(), 'E');
    }
}

TEST_F(MessageTables, ARefusedSyslangKeepsTheSelection) {
    emu::SystemVariableSetInt("SYSLANG", 3);
    emu::SystemVariableSetInt("SYSLANG", 11);
    EXPECT_EQ(emu::LanguageGet(), 3);
    EXPECT_EQ(emu::CurrentLanguageLetter(), 'G');
}

TEST_F(MessageTables, ResettingTheVariablesLeavesTheSelection) {
    emu::SystemVariableSetInt("SYSLANG", 3);
    emu::SystemVariablesReset();
    EXPECT_EQ(emu::LanguageGet(), 1);
    EXPECT_EQ(emu::CurrentLanguageLetter(), 'G');
}

TEST_F(MessageTables, ErrorNumbersNameTheirTexts) {
    EXPECT_EQ(emu::ErrorNumberText(1034), "Bad line");
    EXPECT_EQ(emu::ErrorNumberText(1062), "Format not found");
    EXPECT_EQ(emu::ErrorNumberText(3015), "RTC fail");
    EXPECT_EQ(emu::ErrorNumberText(4099), "Can't open temp FMS");
    EXPECT_EQ(emu::ErrorNumberText(1174), "");
    emu::SystemVariableSetInt("SYSLANG", 2);
    EXPECT_EQ(emu::ErrorNumberText(1174), "Y line overflow");
}

} // namespace
