/*
 * Runs AllTexts, the charset handling and the language chooser against small language files
 * written into a temporary program folder. A test that needs a file builds a ProgramFolder, which
 * resets AllTexts, unloads the library and installs scripted boxes, so a language chosen in one
 * test does not reach the next. From there InitLanguage, or simply the first GetText, picks the
 * language section, and later calls answer from that shared state. Tests call Reset in the middle
 * when they need the next request to start from the file again.
 */
#include "CoreTestSupport.h"

#include "app/core/AllTexts.h"
#include "app/core/FormLanguages.h"
#include "app/core/QtUi.h"
#include "platform/Profile.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using coretest::ProgramFolder;

TEST(AllTexts, AnswersTheFileTextOrTheNumberFollowedByQuestionMarks) {
    ProgramFolder folder;
    EXPECT_EQ(AllTexts::GetText("300"), "Error");
    EXPECT_EQ(AllTexts::GetText(309), "Communication error");
    EXPECT_EQ(AllTexts::GetText("2505"), "2505??");
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "English");
    EXPECT_EQ(AllTexts::LanguageFileName(), folder.path() + "Tvl_Lang.ini");
    EXPECT_EQ(AllTexts::TextFileName(), AllTexts::LanguageFileName());
}

TEST(AllTexts, SmallNumbersAreThePrinterDisplayTextsNotTheFile) {
    std::string file = coretest::kLanguageFile;
    // Inserting before "[Deutsch]" puts the entry at the end of the English section, the one in
    // use, so a lookup in the file would find it.
    file.insert(file.find("[Deutsch]"), "150=from the file\r\n");
    ProgramFolder folder(true, file);
    EXPECT_NE(AllTexts::GetText("150"), "from the file");
}

TEST(AllTexts, ChangingTheLanguageSwitchesEveryLaterText) {
    ProgramFolder folder;
    EXPECT_EQ(AllTexts::GetText("300"), "Error");
    AllTexts::ChangeLanguage("Deutsch");
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "Deutsch");
    EXPECT_EQ(AllTexts::GetText("300"), "Fehler");
    EXPECT_EQ(AllTexts::GetText("307"), "Ja");
    // Text 308 exists only in the English section; a text lacking in the chosen language does not
    // fall back to another one.
    EXPECT_EQ(AllTexts::GetText("308"), "308??");
    // The choice is recorded in the language file itself.
    EXPECT_EQ(platform::profile::readString(AllTexts::LanguageFileName(), "AllSettings", "Language", ""), "Language2");
    EXPECT_EQ(AllTexts::LanguageCharset(), 238);
    // Reset drops the state in memory, so "Fehler" afterwards proves that the choice was read back
    // from the file.
    AllTexts::Reset();
    EXPECT_EQ(AllTexts::GetText("300"), "Fehler");
}

TEST(AllTexts, SectionNameWithQuestionMarkFailsOnlyTheFirstRequest) {
    ProgramFolder folder(true, "[AllSettings]\r\nLanguage=Language1\r\n[Language]\r\nLanguage1=Eng?\r\n"
                               "[Eng?]\r\n300=Error\r\n");
    // Result 2 reports the section name holding a question mark. The Reset that follows makes the
    // next GetText a first request again; without it the failing answer would already be used up.
    EXPECT_EQ(AllTexts::InitLanguage(), 2);
    AllTexts::Reset();
    EXPECT_EQ(AllTexts::GetText("300"), "300??");
    EXPECT_EQ(AllTexts::GetText("300"), "Error");
}

TEST(AllTexts, MissingLibraryGivesMissingTextsAndRetriesEachTime) {
    ProgramFolder folder(false);
    EXPECT_EQ(AllTexts::InitLanguage(), 3);
    EXPECT_EQ(AllTexts::GetText("300"), "300??");
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "");
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    EXPECT_TRUE(folder.ui().remarks.empty());
    // The library turns up: the next request finds it.
    std::filesystem::create_symlink(std::filesystem::path(BREVIK_BIN_DIR) / VaziLibrary::kLibraryFileName,
                                    folder / VaziLibrary::kLibraryFileName);
    // No Reset comes before this request, so it also shows that the earlier failures were not
    // remembered.
    EXPECT_EQ(AllTexts::GetText("300"), "Error");
}

TEST(AllTexts, LongTextsArriveCutTo128Characters) {
    const std::string longText(300, 'x');
    std::string file = coretest::kLanguageFile;
    file.insert(file.find("[Deutsch]"), "999=" + longText + "\r\n");
    ProgramFolder folder(true, file);
    EXPECT_EQ(AllTexts::GetText("999"), longText.substr(0, 128));
}

TEST(AllTexts, PerLanguageTextFileIsUsed) {
    // Both files define text 300 with different words, so the answer tells which one was read. The
    // [Files] entry is found under the same key, Language1, as the language name.
    ProgramFolder folder(true, "[AllSettings]\r\nLanguage=Language1\r\n[Language]\r\nLanguage1=English\r\n"
                               "[Files]\r\nLanguage1=English.txt\r\n[English]\r\n300=in main file\r\n");
    testsupport::writeFile(folder / "English.txt", "[AllSettings]\r\nLanguage=Language1\r\n[Language]\r\n"
                                                   "Language1=English\r\n[English]\r\n300=in own file\r\n");
    EXPECT_EQ(AllTexts::GetText("300"), "in own file");
    EXPECT_EQ(AllTexts::TextFileName(), folder.path() + "English.txt");
}

TEST(AllTexts, LanguageListStopsAtAnEmptyEntryAndNeedsItsComma) {
    struct Case {
        std::string list;
        std::vector<std::string> entries;
        std::string first;
    };
    // An entry counts only once its comma is reached: "English,French" gives just English. An
    // empty entry ends the list, so German is lost after ",," and a leading comma leaves nothing.
    const std::vector<Case> cases = {
        {"English,French,,German,", {"English", "French"}, "English"},
        {"English,French", {"English"}, "English"},
        {"English", {}, ""},
        {"English,French,", {"English", "French"}, "English"},
        {",English,", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AllTexts::SplitLanguageList(c.list), c.entries) << c.list;
        EXPECT_EQ(AllTexts::FirstLanguageOf(c.list), c.first) << c.list;
    }
}

TEST(AllTexts, FirstLanguageAndListFromTheFile) {
    ProgramFolder folder;
    AllTexts::InitLanguage();
    // The list is built with a comma after the last name too, the form SplitLanguageList needs to
    // keep that name.
    EXPECT_EQ(AllTexts::GetAllLanguages(), "English,Deutsch,");
    EXPECT_EQ(AllTexts::GetFirstLanguage(), "English");
    QListWidget list;
    AllTexts::FillListLanguages(&list);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.currentItem()->text(), "English");
}

TEST(AllTexts, CharsetComesFromTheSelectedKeyOfSectionCharset) {
    // Language2 is left out, so the charset must be found by the key Language3 and not by
    // position. The literal is split before "d" because the hex escape would otherwise take that
    // letter as a further digit.
    ProgramFolder folder(true, "[AllSettings]\r\nLanguage=Language3\r\n[Language]\r\nLanguage1=English\r\n"
                               "Language3=Polski\r\n[Charset]\r\nLanguage3=238\r\n[Polski]\r\n300=B\xB3\xB9" "d\r\n");
    AllTexts::InitLanguage();
    EXPECT_EQ(AllTexts::LanguageCharset(), 238);
    // Windows-1250 bytes shown as their letters.
    EXPECT_EQ(AllTexts::GetQText(300), QString::fromUtf8("B\u0142\u0105d"));
    // The way back must give the original single bytes, not UTF-8.
    EXPECT_EQ(AllTexts::FromDisplay(QString::fromUtf8("B\u0142\u0105d")), "B\xB3\xB9" "d");
}

TEST(AllTexts, NoCharsetWithoutSelectionOrEntry) {
    ProgramFolder folder(true, "[Language]\r\nLanguage1=English\r\n[English]\r\n300=Error\r\n");
    AllTexts::InitLanguage();
    // -1 means no charset; 0 cannot serve for that, as it is a valid value in the file.
    EXPECT_EQ(AllTexts::LanguageCharset(), -1);
}

TEST(AllTexts, CharsetIsAppliedToEveryControlButThePrinterFont) {
    ProgramFolder folder;
    AllTexts::ChangeLanguage("Deutsch");
    QWidget window;
    auto* plain = new QLabel(&window);
    auto* printerFont = new QLabel(&window);
    QFont font("HRZ TVL");
    printerFont->setFont(font);
    // Starts at 0, which differs from the 238 of Deutsch, so an overwritten value would show.
    printerFont->setProperty("charset", 0);
    AllTexts::ApplyCharsetToForm(&window);
    EXPECT_EQ(window.property("charset").toInt(), 238);
    EXPECT_EQ(plain->property("charset").toInt(), 238);
    if (printerFont->font().family() == QLatin1String("HRZ TVL")) {
        EXPECT_EQ(printerFont->property("charset").toInt(), 0);
    }
}

TEST(AllTexts, CharsetIsTheNumberAtTheStartOfTheValueWithinSixteenBits) {
    // Reading stops at the first character that is no digit, so "238 Central European" gives 238.
    // 32767 is the largest value accepted; 32768, 123456 and a value without leading digits give
    // -1.
    const std::pair<std::string, int> cases[] = {
        {"238", 238}, {"238 Central European", 238}, {"0", 0}, {"32767", 32767},
        {"32768", -1}, {"123456", -1}, {"Central", -1},
    };
    for (const auto& [value, charset] : cases) {
        // A new folder for each case, since the charset belongs to the language state that
        // ProgramFolder resets.
        ProgramFolder folder(true, "[AllSettings]\r\nLanguage=Language1\r\n[Language]\r\nLanguage1=English\r\n"
                                   "[Charset]\r\nLanguage1=" + value + "\r\n[English]\r\n300=Error\r\n");
        AllTexts::InitLanguage();
        EXPECT_EQ(AllTexts::LanguageCharset(), charset) << value;
    }
}

TEST(LanguageChooser, SameLanguageChangesNothingAnotherIsRecordedAndReloaded) {
    // Blanks around the selection show whether the file was rewritten.
    std::string file = coretest::kLanguageFile;
    // 18 is the length of "Language=Language1"; the first match is the selection in [AllSettings].
    file.replace(file.find("Language=Language1"), 18, "Language =  Language1");
    ProgramFolder folder(true, file);
    AllTexts::InitLanguage();
    const std::string before = testsupport::readFile(folder / "Tvl_Lang.ini");

    // The current language chosen again, and a cancelled window: the file stays as it was.
    folder.ui().languageAnswers = {std::string("English"), std::nullopt};
    // The scripted answers are used in order: first English, then the cancel. Both calls return
    // true, so the result does not tell whether the language changed.
    EXPECT_TRUE(Displays::ShowLanguageChooser());
    EXPECT_TRUE(Displays::ShowLanguageChooser());
    EXPECT_EQ(testsupport::readFile(folder / "Tvl_Lang.ini"), before);
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "English");

    folder.ui().languageAnswers = {std::string("Deutsch")};
    EXPECT_TRUE(Displays::ShowLanguageChooser());
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "Deutsch");
    EXPECT_EQ(AllTexts::LanguageCharset(), 238);
    EXPECT_EQ(AllTexts::GetText("300"), "Fehler");
    EXPECT_EQ(platform::profile::readString(AllTexts::LanguageFileName(), "AllSettings", "Language", ""), "Language2");
    // One prompt per call, including the two that changed nothing.
    EXPECT_EQ(folder.ui().prompts.size(), 3u);
}

TEST(LanguageChooser, WindowListsTheLanguagesAndAnswersTheChoiceOrNothing) {
    ProgramFolder folder;
    // Replaces the scripted boxes by the real window. The returned scripted object is dropped
    // here, so folder.ui() must not be used after this line.
    SetUi(std::make_unique<QtUi>());
    auto runWith = [](std::function<void(FormLanguages&)> action) {
        // ChooseLanguage returns only when the window closes, so the action is queued beforehand
        // and runs from the window's own event loop.
        QTimer::singleShot(0, [action] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<FormLanguages*>(w); form && form->isVisible()) {
                    // The search ends after the action, which may have closed the window.
                    action(*form);
                    return;
                }
        });
        return Ui().ChooseLanguage({"English", "Deutsch"}, "English");
    };
    const auto chosen = runWith([](FormLanguages& form) {
        EXPECT_EQ(form.ListLanguages->count(), 2);
        EXPECT_EQ(form.ListLanguages->currentItem()->text(), "English");
        // The caption is text 307 of the current language, English.
        EXPECT_EQ(form.CmdYES->text(), "Yes");
        EXPECT_TRUE(form.ImageCancel->text().isEmpty());
        form.ListLanguages->setCurrentRow(1);
        form.CmdYES->click();
    });
    EXPECT_EQ(chosen, std::optional<std::string>("Deutsch"));
    const auto escaped = runWith([](FormLanguages& form) {
        // Moves off the current language first, so a selection taken over despite Escape would
        // come back as Deutsch instead of nothing.
        form.ListLanguages->setCurrentRow(1);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_FALSE(escaped.has_value());
    const auto cancelled = runWith([](FormLanguages& form) { form.ImageCancel->click(); });
    EXPECT_FALSE(cancelled.has_value());
}
