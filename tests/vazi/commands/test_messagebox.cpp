// Numbered texts of the library's boxes, the host program's callbacks and the fallback to
// standard error when the host registered none.
#include "vazi/commands/MessageBoxText.h"

#include "support/TempDir.h"
#include "test_messagebox_script.h"
#include "vazi/commands/FileHelper.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testboxes::InFolder;
using testboxes::ScriptedBoxes;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using vazi::MessageBoxText;

// Captions and texts are looked up by number in Language.INI in the current folder, joined with an
// optional detail line and passed to the host's callback. ScriptedBoxes takes the host's place,
// supplying prepared answers and recording what was shown. The tests vary the language file from
// missing to complete and check which numbers lead to a box. The last ones remove the callbacks
// and check the default answers and the standard error output.
class MessageBoxTexts : public ::testing::Test {
  protected:
    TempDir dir;
    InFolder here{dir.str()};
};

TEST_F(MessageBoxTexts, WithoutALanguageFileTheBoxShowsTheKeys) {
    ScriptedBoxes boxes({vazi::kAnswerYes});
    EXPECT_EQ(MessageBoxText().Ask(1059, 1350, vazi::kBoxYesNoCancel, "/a.txt"), vazi::kAnswerYes);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // A text that cannot be found is replaced by its own number, so a box still says something
    // that can be looked up.
    EXPECT_EQ(boxes.boxes[0].caption, "1059");
    EXPECT_EQ(boxes.boxes[0].text, "1350\r\n/a.txt");
    EXPECT_EQ(boxes.boxes[0].type, vazi::kBoxYesNoCancel);
    // Looking texts up reads: the folder the caller runs in stays as it was.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(MessageBoxTexts, AnExistingLanguageFileGetsItsRepairedSelection) {
    // The file has no stored selection. Showing a box writes Language1 into it, whereas a missing
    // file is not created, as the previous test checks.
    writeFile(dir / "Language.INI", "[Language]\r\nLanguage1=English\r\n[English]\r\n1059=Overwrite\r\n");
    ScriptedBoxes boxes;
    MessageBoxText().Show(1059, 1000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Overwrite");
    EXPECT_NE(readFile(dir / "Language.INI").find("Language=Language1"), std::string::npos);
}

TEST_F(MessageBoxTexts, DetailLinesFollowTheText) {
    ScriptedBoxes boxes({vazi::kAnswerNo, vazi::kAnswerNo});
    MessageBoxText box;
    box.Ask(1059, 1351, vazi::kBoxYesNoCancel);
    // The detail variant adds its line break even for an empty detail, giving 1052 plus a break,
    // while Ask without a detail adds none.
    box.ShowWithDetail(1001, 1052, "");
    // An empty text key drops the line break as well, so the detail stands alone.
    box.AskKeys("1059", "", vazi::kBoxYesNoCancel, "only the detail");
    box.Show(1001, 1000);
    ASSERT_EQ(boxes.boxes.size(), 4u);
    EXPECT_EQ(boxes.boxes[0].text, "1351");
    EXPECT_EQ(boxes.boxes[1].text, "1052\r\n");
    EXPECT_EQ(boxes.boxes[2].text, "only the detail");
    EXPECT_EQ(boxes.boxes[3].caption, "1001");
    // Number 1000 yields an empty text and not its own digits, unlike the other missing numbers
    // here.
    EXPECT_EQ(boxes.boxes[3].text, "");
    EXPECT_EQ(boxes.boxes[3].type, vazi::kBoxOk);
}

TEST_F(MessageBoxTexts, LastErrorBoxOnlyForNumbersThatHaveOne) {
    ScriptedBoxes boxes;
    // These numbers must stay silent; the loop further down holds the nine that lead to a box.
    for (int n : {1000, 1053, 1054, 1100, 1101, 1002, vazi::kErrorFileCut}) {
        vazi::LastPreviewError = n;
        MessageBoxText().ShowLastError("/x");
    }
    EXPECT_TRUE(boxes.boxes.empty());
    for (int n : {1050, 1051, 1052, 1056, 1057, 1058, 1065, 1067, 1102}) {
        vazi::LastPreviewError = n;
        MessageBoxText().ShowLastError("/x");
        // Has to be fatal, because calling back() on an empty vector is undefined.
        ASSERT_FALSE(boxes.boxes.empty());
        EXPECT_EQ(boxes.boxes.back().caption, "1001");
        EXPECT_EQ(boxes.boxes.back().text, std::to_string(n) + "\r\n/x");
    }
    EXPECT_EQ(boxes.boxes.size(), 9u);
    // The number is a global, so it is put back to 1000, one of the values that show no box,
    // before other tests run.
    vazi::LastPreviewError = 1000;
}

TEST_F(MessageBoxTexts, TextsComeFromTheCurrentLanguageSection) {
    writeFile(dir / "Language.INI",
              "[AllSettings]\r\nLanguage=Language2\r\n[Language]\r\nLanguage1=English\r\n"
              "Language2=Deutsch\r\n[English]\r\n1059=Overwrite\r\n[Deutsch]\r\n"
              "1059=Ueberschreiben\r\nButtonRemove=Entfernen\r\n1352=Ordner entfernen?\r\n");
    ScriptedBoxes boxes({vazi::kAnswerCancel});
    MessageBoxText box;
    EXPECT_EQ(box.Section(), "Deutsch");
    // The caption is found by a name instead of a number, but in the same section as the numbered
    // texts.
    EXPECT_EQ(box.AskNamedCaption("ButtonRemove", 1352, vazi::kBoxYesNoCancel, "/d"), vazi::kAnswerCancel);
    box.Show(1059, 4711);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "Entfernen");
    EXPECT_EQ(boxes.boxes[0].text, "Ordner entfernen?\r\n/d");
    EXPECT_EQ(boxes.boxes[1].caption, "Ueberschreiben");
    // 4711 has no entry in the file, so the number itself is shown even though a language is
    // selected.
    EXPECT_EQ(boxes.boxes[1].text, "4711");
}

TEST_F(MessageBoxTexts, ShippedLanguageFileHoldsEveryTextTheLibraryShows) {
    std::filesystem::copy_file(std::string(TEST_SOURCE_ROOT) + "/resources/Language.INI",
                               dir / "Language.INI");
    MessageBoxText box;
    EXPECT_EQ(box.Section(), "English");
    // The list is kept by hand: a number newly used by the library is covered once it is added
    // here.
    for (const char* key : {"1001", "1050", "1051", "1052", "1056", "1057", "1058", "1059", "1065", "1067",
                            "1068", "1069", "1102", "1350", "1351", "1352", "ButtonRemove"}) {
        // ReadText hands back the key when there is no entry, so a result that differs from the
        // key means the text exists.
        EXPECT_NE(box.ReadText("English", key), key) << key;
    }
}

TEST_F(MessageBoxTexts, UnansweredQuestionsCountAsNo) {
    // Neither 0 nor OK is a possible answer to a box with Yes, No and Cancel, so both must be
    // turned into No.
    ScriptedBoxes boxes({0, vazi::kAnswerOk});
    EXPECT_EQ(MessageBoxText().Ask(1068, 1069, vazi::kBoxYesNoCancel), vazi::kAnswerNo);
    EXPECT_EQ(MessageBoxText().Ask(1068, 1069, vazi::kBoxYesNoCancel), vazi::kAnswerNo);
}

TEST_F(MessageBoxTexts, WithoutACallbackTheBoxGoesToStandardErrorAndTakesItsDefault) {
    // Removes the callbacks after the fixture is set up, so the boxes below take the fallback
    // route.
    vazi::SetUserInterfaceCallbacks(nullptr, nullptr, nullptr);
    ::testing::internal::CaptureStderr();
    const auto question = MessageBoxText().Ask(1059, 1350, vazi::kBoxYesNoCancel, "/a.txt");
    const auto message = vazi::ShowMessageBox("Error !", "two\r\nlines", vazi::kBoxOk);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(question, vazi::kAnswerNo);
    EXPECT_EQ(message, vazi::kAnswerOk);
    // Each box takes one line, caption first. The CR LF pairs inside a text become single spaces,
    // so the detail line and the two-line message are both flattened.
    EXPECT_EQ(err, "1059: 1350 /a.txt\nError !: two lines\n");
}

TEST_F(MessageBoxTexts, FolderBrowserWithoutACallbackIsCancelled) {
    vazi::SetUserInterfaceCallbacks(nullptr, nullptr, nullptr);
    // A known start value shows that cancelling leaves the caller's string untouched and does not
    // clear it.
    std::string chosen = "before";
    EXPECT_FALSE(vazi::BrowseForFolder("t", "/", chosen));
    EXPECT_EQ(chosen, "before");
}

} // namespace
