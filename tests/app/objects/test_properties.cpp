// The properties box: its layout by kind, the text-only and the variable forms.
#include "app/core/CoreTestSupport.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/FormProperties.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Fills FormProperties through its different initializers and reads the widgets directly, mostly
// without showing the box. The kind string picks the title and decides about the version line; the
// other initializers add a file or variable text and hide what has no value. Two tests do open the
// box modally, and they must register their WhenShown hook beforehand, because the opening call
// returns only after the hook has pressed the button.
TEST(PropertiesBox, LayoutByKind) {
    coretest::ProgramFolder folder;
    struct Case {
        std::string kind;
        std::string title;
        bool version; // version caption and line shown
    };
    const std::vector<Case> cases = {
        {".HEX", AllTexts::GetText(2342), true},        {".TTF_SFP", AllTexts::GetText(2356), false},
        {".FRM", AllTexts::GetText(2344), false},       {".CTM", AllTexts::GetText(2345), false},
        {".VAR", AllTexts::GetText(2343), false},       {"*.*", AllTexts::GetText(2353), false},
        {"Esc_ZX.Req", AllTexts::GetText(2351), false}, {"Esc_ZY.Req", AllTexts::GetText(2352), false},
    };
    for (const Case& c : cases) {
        FormProperties box;
        box.Initialize(c.kind);
        EXPECT_EQ(box.Title->toPlainText(), AllTexts::ToDisplay(c.title)) << c.kind;
        // isHidden reports whether the widget itself was hidden, which works although the box is
        // never shown; isVisible would be false for every widget here.
        EXPECT_EQ(box.LabelVersion->isHidden(), !c.version) << c.kind;
        EXPECT_EQ(box.TextStringVersion->isHidden(), !c.version) << c.kind;
    }
    // Another kind (the case counts) is its own title and leaves the version line as it was.
    FormProperties box;
    box.Initialize(".HEX");
    box.Initialize(".hex");
    EXPECT_EQ(box.Title->toPlainText(), ".hex");
    EXPECT_FALSE(box.TextStringVersion->isHidden());
    // The same unknown kind now finds the line hidden by .VAR, so its result depends on the call
    // before it. A box that is reused for such a kind keeps the earlier layout.
    box.Initialize(".VAR");
    box.Initialize(".hex");
    EXPECT_TRUE(box.TextStringVersion->isHidden());
}

TEST(PropertiesBox, TextOnlyItems) {
    coretest::ProgramFolder folder;
    FormProperties noSize;
    // An empty size hides the size line and the numbers frame, leaving just the text.
    noSize.InitializeProperties("*.*", "Line 3 images", "");
    EXPECT_EQ(noSize.TextFullFileName->text(), "Line 3 images");
    EXPECT_TRUE(noSize.TextStringSize->isHidden());
    EXPECT_TRUE(noSize.FrameNumbers->isHidden());
    EXPECT_EQ(noSize.FrameFile->title(), AllTexts::GetQText(2153));

    FormProperties withSize;
    // The size is free text and appears as given, with no number formatting.
    withSize.InitializeProperties("*.*", "/store/Data001", "12 files");
    EXPECT_FALSE(withSize.TextStringSize->isHidden());
    EXPECT_EQ(withSize.TextStringSize->text(), "12 files");
}

TEST(PropertiesBox, AVariableWithoutADescriptionIsNotShown) {
    coretest::ProgramFolder folder;
    FormProperties box;
    // False tells the caller that there is nothing to show, yet the frame has already received its
    // title and new height by then.
    EXPECT_FALSE(box.InitializePropertiesInformation("Esc_ZX.Req", "SPEED", ""));
    EXPECT_EQ(box.FrameFile->title(), "SPEED") << "a text without ':' is looked up whole";
    EXPECT_GT(box.FrameFile->height(), box.TextFullFileName->y()) << "the frame grew";
    EXPECT_TRUE(box.FrameNumbers->isHidden());
}

TEST(PropertiesBox, OkButtonHasANameAndClosesTheBox) {
    coretest::ProgramFolder folder;
    FormProperties box;
    EXPECT_FALSE(box.CmdYES->accessibleName().isEmpty());
    objtest::WhenShown<FormProperties> press([](FormProperties& shown) { shown.CmdYES->click(); });
    box.ShowModal();
    EXPECT_EQ(press.shown, 1);
    // ShowModal has returned, so the click must have closed the box and not merely been counted.
    EXPECT_FALSE(box.isVisible());
}

TEST(PropertiesBox, IsTheStoresPropertiesOpener) {
    coretest::ProgramFolder folder;
    FormProperties::InstallAsStoreOpener();
    // The text is copied out inside the hook because the box belongs to StoreProperties::Show and
    // cannot be reached from here afterwards.
    std::string title;
    objtest::WhenShown<FormProperties> read([&title](FormProperties& shown) {
        title = AllTexts::FromDisplay(shown.TextFullFileName->text());
        shown.CmdYES->click();
    });
    StoreProperties::Show("*.*", "Line 3", "");
    EXPECT_EQ(title, "Line 3");
    // The opener is shared by the whole process; removing it keeps later tests from opening this
    // box through the store.
    StoreProperties::SetOpener(nullptr);
}

} // namespace
