// The label-program wrapper against a scripted label program, and as this platform builds it
// (no label program at all).
#include "app/core/AllTexts.h"
#include "app/core/CoreTestSupport.h"
#include "app/editor/CodesoftAx.h"
#include "app/link/CollectionVariables.h"

#include "FakeLabelProgram.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using editortest::FakeLabelState;

constexpr const char* kReinstall = "CODESOFT APPLICATION - REINSTALL CODESOFT";

class LabelWrapper : public ::testing::Test {
  protected:
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& m : folder.ui().platformMessages)
            texts.push_back(m.second);
        return texts;
    }
    FakeLabelState& state() { return *fake->state; }

    coretest::ProgramFolder folder;
    std::shared_ptr<editortest::FakeLabelProgram> fake = std::make_shared<editortest::FakeLabelProgram>();
    CodesoftAx ax{fake};
};

TEST_F(LabelWrapper, OpenApplicationStartsTheProgramOnceAndASecondCallAnswersTrueAtOnce) {
    ASSERT_TRUE(ax.OpenApplication("/labels", false));
    EXPECT_EQ(state().calls,
              (std::vector<std::string>{"Create", "SetDefaultFolder:/labels", "SetHeldByClient:true",
                                        "ActiveDocument", "SetVisible:false"}));
    state().calls.clear();
    EXPECT_TRUE(ax.OpenApplication("/other", false));
    EXPECT_TRUE(state().calls.empty());
    EXPECT_EQ(state().applicationsCreated, 1);
    EXPECT_EQ(ax.GlobNbLabelsOpened, 0);

    CodesoftAx withoutFolder{fake};
    state().calls.clear();
    ASSERT_TRUE(withoutFolder.OpenApplication("", true));
    EXPECT_FALSE(state().called("SetDefaultFolder:"));
}

TEST_F(LabelWrapper, AProgramThatCannotStartIsReportedOnceUnlessSuppressed) {
    state().startFails = true;
    EXPECT_FALSE(ax.OpenApplication("", true));
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(ax.OpenApplication("", false));
    EXPECT_EQ(messages(), std::vector<std::string>{kReinstall});
    EXPECT_EQ(ax.CSApplication, nullptr);
    EXPECT_EQ(ax.CSGlobalDoc, nullptr);

    // A step after the start that fails drops the program as well.
    state().startFails = false;
    state().failing = {"SetHeldByClient"};
    EXPECT_FALSE(ax.OpenApplication("", false));
    EXPECT_EQ(ax.CSApplication, nullptr);
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(LabelWrapper, OpenLabelStartsOnDemandClosesTheCurrentLabelFirstAndCountsOnlyOpenedLabels) {
    ASSERT_TRUE(ax.OpenLabel("/l/one.lab", true));
    EXPECT_TRUE(state().called("Create"));
    EXPECT_TRUE(state().called("SetViewMode:3"));
    EXPECT_EQ(ax.GlobNbLabelsOpened, 1);
    state().calls.clear();
    ASSERT_TRUE(ax.OpenLabel("/l/two.lab", true));
    ASSERT_GE(state().calls.size(), 2u);
    EXPECT_EQ(state().calls[0], "Close:/l/one.lab");
    EXPECT_TRUE(state().called("Open:/l/two.lab"));
    EXPECT_EQ(ax.GlobNbLabelsOpened, 1);

    state().failing = {"Open"};
    EXPECT_FALSE(ax.OpenLabel("/l/three.lab", true));
    EXPECT_EQ(ax.GlobNbLabelsOpened, 0);
    EXPECT_EQ(ax.CSGlobalDoc, nullptr);
}

TEST_F(LabelWrapper, NewLabelIgnoresItsNameAndLeavesTheCurrentDocumentAlone) {
    ASSERT_TRUE(ax.OpenLabel("/l/one.lab", true));
    const auto current = ax.CSGlobalDoc;
    EXPECT_TRUE(ax.NewLabel("Named"));
    EXPECT_TRUE(state().called("Add:(empty)"));
    EXPECT_EQ(ax.GlobNbLabelsOpened, 2);
    EXPECT_EQ(ax.CSGlobalDoc, current);
    state().failing = {"Add"};
    EXPECT_FALSE(ax.NewLabel(""));
    EXPECT_EQ(ax.GlobNbLabelsOpened, 2);
}

TEST_F(LabelWrapper, EachCloseStepTheProgramRefusesSaysRestartAndTheNextStepFollows) {
    ASSERT_TRUE(ax.OpenLabel("/l/one.lab", true));
    state().failing = {"Close", "CloseAll"};
    ax.CloseLabel();
    EXPECT_EQ(messages(), std::vector<std::string>{"Restart Codesoft"});
    EXPECT_EQ(ax.CSGlobalDoc, nullptr);
    EXPECT_EQ(ax.GlobNbLabelsOpened, 0);
    ax.CloseLabel(); // no current document: nothing to close, nothing said
    EXPECT_EQ(messages().size(), 1u);
    ax.CloseLabels();
    EXPECT_EQ(messages(), (std::vector<std::string>{"Restart Codesoft", "Restart Codesoft"}));
    EXPECT_EQ(ax.GlobNbLabelsOpened, 0);
}

TEST_F(LabelWrapper, TheVariableListsEndEveryEntryWithTheSeparator) {
    std::string names = "old";
    std::string values = "old";
    EXPECT_EQ(ax.GetAllvariablesFromLab(names, values, ";", "/l/one.lab"), 2);
    EXPECT_EQ(names, "A;B;");
    EXPECT_EQ(values, "1;2;");
    EXPECT_NE(ax.CSGlobalVariables, nullptr);
    // The current document again, without a path.
    state().labelVariables = {{"Lot", "L7"}};
    EXPECT_EQ(ax.GetAllvariablesFromLab(names, values, "|", ""), 1);
    EXPECT_EQ(names, "Lot|");
    EXPECT_EQ(values, "L7|");
    // A failure of the label program while reading reaches the caller.
    state().failing = {"Members"};
    EXPECT_THROW(ax.GetAllvariablesFromLab(names, values, ";", ""), LabelProgramError);
}

TEST_F(LabelWrapper, WithoutALabelTheVariablesAreNeitherReadNorWritten) {
    CollectionVariables source;
    source.Add("10", "A");
    std::string names = "kept";
    std::string values = "kept";
    EXPECT_EQ(ax.GetAllvariablesFromLab(names, values, ";", ""), 0);
    EXPECT_EQ(ax.SetAllvariablesToLab(source, ""), -1);
    state().failing = {"Open"};
    EXPECT_EQ(ax.GetAllvariablesFromLab(names, values, ";", "/l/none.lab"), 0);
    EXPECT_EQ(ax.SetAllvariablesToLab(source, "/l/none.lab"), -1);
    EXPECT_EQ(names, "kept");
    EXPECT_EQ(values, "kept");
}

TEST_F(LabelWrapper, SetAllVariablesMatchesNamesWhateverTheirCaseAndLeavesTheOthers) {
    CollectionVariables source;
    source.Add("10", "a");
    source.Add("99", "C");
    source.Add("11", "A"); // a second match: the first one wins
    EXPECT_EQ(ax.SetAllvariablesToLab(source, "/l/one.lab"), 1);
    EXPECT_EQ(state().labelVariables,
              (std::vector<std::pair<std::string, std::string>>{{"A", "10"}, {"B", "2"}}));
    EXPECT_TRUE(state().called("SetValue:A=10"));
    state().failing = {"SetValue"};
    EXPECT_THROW(ax.SetAllvariablesToLab(source, ""), LabelProgramError);
}

struct DialogCase {
    std::string version;
    int32_t type;
    int32_t answer;
    int32_t dialog; // 0: none shown
    bool result;
};

class LabelDialogs : public LabelWrapper, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(LabelDialogs, TheDialogNumberFollowsTheTypeAndTheProgramsVersion) {
    const DialogCase c = GetParam();
    state().version = c.version;
    state().dialogAnswer = c.answer;
    EXPECT_FALSE(ax.ShowDialogBox(c.type, nullptr)); // not started
    EXPECT_TRUE(state().calls.empty());
    ASSERT_TRUE(ax.OpenLabel("/l/one.lab", true));
    state().calls.clear();
    EXPECT_EQ(ax.ShowDialogBox(c.type, nullptr), c.result);
    EXPECT_EQ(state().called("Show:" + std::to_string(c.dialog)), c.dialog != 0);
    EXPECT_EQ(state().calls.front(), "SetViewMode:3");
    EXPECT_TRUE(folder.ui().remarks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Types, LabelDialogs,
    ::testing::Values(DialogCase{"6.5", 3, 1, 3, true}, DialogCase{"7.0", 3, 1, 1, true},
                      DialogCase{"6.99 build 4", 3, 1, 3, true}, DialogCase{"10.1", 3, 1, 1, true},
                      DialogCase{"6.5", 1, 1, 1, true}, DialogCase{"6.5", 4, 0, 4, false},
                      DialogCase{"6.5", 2, 1, 0, false}, DialogCase{"6.5", 0, 1, 0, false}));

TEST_F(LabelWrapper, ADialogThatCannotBeShownGivesTheRemark) {
    ASSERT_TRUE(ax.OpenApplication("", true));
    for (const char* step : {"Show", "Dialogs", "Version"}) {
        state().failing = {step};
        folder.ui().remarks.clear();
        EXPECT_FALSE(ax.ShowDialogBox(3, nullptr)) << step;
        ASSERT_EQ(folder.ui().remarks.size(), 1u) << step;
        EXPECT_EQ(folder.ui().remarks[0].line1, AllTexts::GetText(523));
        EXPECT_EQ(folder.ui().remarks[0].line2, AllTexts::GetText(524) + " - CS-ActiveX version !!");
    }
}

TEST_F(LabelWrapper, ThePreviewImageIsFittedIntoTheContainerAndDeletedWhenTheProgramEnds) {
    ASSERT_TRUE(ax.OpenLabel("/l/one.lab", true));
    QWidget container;
    QLabel image(&container);
    ASSERT_TRUE(ax.preparePreviewHRZ(3000, 3000, &image));
    EXPECT_EQ(image.geometry(), QRect(0, 0, 2950, 1500));
    EXPECT_FALSE(image.isHidden());
    EXPECT_TRUE(image.hasScaledContents());
    const std::string file = folder.path() + "TVL.TMP";
    EXPECT_TRUE(state().called("ExportImage:2,BMP,0,300," + file));
    EXPECT_EQ(ax.GlobLastImageFile, file);
    ASSERT_TRUE(std::filesystem::exists(file));

    ax.CloseApplication();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(ax.GlobLastImageFile.empty());
    EXPECT_EQ(ax.CSApplication, nullptr);
    EXPECT_TRUE(state().called("SetHeldByClient:false"));
    EXPECT_TRUE(state().called("Quit"));
}

TEST_F(LabelWrapper, AFailedOrUnreadableExportHidesTheImageAndAnswersFalse) {
    ASSERT_TRUE(ax.OpenLabel("/l/one.lab", true));
    QLabel image;
    image.setPixmap(QPixmap(10, 10));
    image.show();
    state().exportFails = true;
    EXPECT_FALSE(ax.preparePreviewHRZ(3000, 3000, &image));
    EXPECT_TRUE(image.isHidden());
    EXPECT_TRUE(image.pixmap().isNull());
    EXPECT_TRUE(ax.GlobLastImageFile.empty());

    state().exportFails = false;
    state().failing = {"ExportImage"};
    image.show();
    EXPECT_FALSE(ax.preparePreviewHRZ(3000, 3000, &image));
    EXPECT_TRUE(image.isHidden());

    // A file the program wrote but that is no picture is not shown, and still goes at the end.
    state().failing.clear();
    state().exportContent = "not a picture";
    image.show();
    EXPECT_FALSE(ax.preparePreviewHRZ(3000, 3000, &image));
    EXPECT_TRUE(image.isHidden());
    const std::string file = ax.GlobLastImageFile;
    ASSERT_FALSE(file.empty());
    ax.CloseApplication();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LabelWrapper, TheClipboardPreviewWithoutAPictureHidesTheControl) {
    QWidget maxDisplay;
    maxDisplay.resize(800, 600);
    QLabel display;
    display.show();
    EXPECT_FALSE(ax.preparePreview(&maxDisplay, &display)); // no document
    ASSERT_TRUE(ax.OpenLabel("/l/one.lab", true));
    EXPECT_FALSE(ax.preparePreview(&maxDisplay, &display));
    EXPECT_TRUE(state().called("HasClipboardPicture"));
    EXPECT_TRUE(display.isHidden());
}

// This platform's wrapper: no label program, every call on the road of one that is not started.
TEST(LabelWrapperOnThisPlatform, EveryCallAnswersAsForAProgramThatIsNotStarted) {
    coretest::ProgramFolder folder;
    CodesoftAx ax;
    EXPECT_FALSE(ax.OpenApplication("", true));
    EXPECT_TRUE(folder.ui().platformMessages.empty());
    EXPECT_FALSE(ax.OpenApplication("", false));
    ASSERT_EQ(folder.ui().platformMessages.size(), 1u);
    EXPECT_EQ(folder.ui().platformMessages[0].second, kReinstall);
    folder.ui().platformMessages.clear();

    EXPECT_FALSE(ax.OpenLabel("/l/one.lab", true));
    EXPECT_FALSE(ax.NewLabel("x"));
    CollectionVariables source;
    source.Add("1", "A");
    EXPECT_EQ(ax.SetAllvariablesToLab(source, "/l/one.lab"), -1);
    EXPECT_EQ(ax.SetAllvariablesToLab(source, ""), -1);
    std::string names;
    std::string values;
    EXPECT_EQ(ax.GetAllvariablesFromLab(names, values, ";", "/l/one.lab"), 0);
    EXPECT_FALSE(ax.ShowDialogBox(1, nullptr));
    QLabel image;
    image.show();
    EXPECT_FALSE(ax.preparePreviewHRZ(3000, 3000, &image));
    EXPECT_TRUE(image.isHidden());
    EXPECT_FALSE(ax.preparePreview(nullptr, &image));
    ax.CloseLabel();
    ax.CloseLabels();
    ax.CloseApplication();
    EXPECT_TRUE(folder.ui().remarks.empty());
    EXPECT_EQ(ax.CSApplication, nullptr);
}

} // namespace
