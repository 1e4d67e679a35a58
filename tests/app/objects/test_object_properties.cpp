// The properties of firmware, graphic and font objects: what their boxes show, from a file
// and from a printer.
#include "ModalDialogs.h"
#include "app/core/FileManagement.h"
#include "app/link/LinkTestSupport.h"
#include "app/objects/ClassFirmware.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ClassGraphic.h"
#include "app/objects/FontSFP.h"
#include "app/objects/FormProperties.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace linktest;

namespace {

// Holds what a properties box displayed, because the box itself is modal and its widgets can only
// be read while it is up. Each test prepares a firmware, graphic or font object and asks it for
// its properties; the WhenShown hook for that box type then copies the texts into the fixture's
// one Shown. Every box overwrites the fields it reads, so the hook's counter is checked as well:
// an unchanged counter would mean that the values are left from an earlier box.
struct Shown {
    std::string title, file, size, version;
    bool numbersHidden = false;
    bool yesHidden = false;
};

class ObjectProperties : public ::testing::Test {
  protected:
    std::string programFile(const std::string& name, const std::string& bytes) {
        const std::string path = Software::GetAppPath() + name;
        testsupport::writeFile(path, bytes);
        return path;
    }
    // Uses the program's own size formatter, so the tests check which number is shown and not how
    // it is written.
    static std::string sizeText(int64_t size) { return FileManagement::GetFileSizeText(size, ""); }
    LinkFixture fx{FakePrinter::Line::Tcp};
    Shown shown;
    objtest::WhenShown<FormProperties> box{[this](FormProperties& b) {
        shown.title = AllTexts::FromDisplay(b.Title->toPlainText());
        shown.file = AllTexts::FromDisplay(b.TextFullFileName->text());
        shown.size = AllTexts::FromDisplay(b.TextStringSize->text());
        shown.version = AllTexts::FromDisplay(b.TextStringVersion->text());
        shown.numbersHidden = b.FrameNumbers->isHidden();
        // The click comes last: it closes the modal box and lets the call under test return, after
        // which the widgets can no longer be relied on.
        b.CmdYES->click();
    }};
    objtest::WhenShown<FontSFP> fontBox{[this](FontSFP& b) {
        shown.title = AllTexts::FromDisplay(b.Title->toPlainText());
        shown.size = AllTexts::FromDisplay(b.FileSize->text());
        shown.yesHidden = b.CmdYES->isHidden();
    }};
};

TEST_F(ObjectProperties, FirmwareShowsItsVersion) {
    // The version is read from the file name. 02050512 splits into 02, 05 and 0512 and shows as 2,
    // 5 and 512; A205123 gives 2, 5 and 123, and its leading letter adds the type in brackets.
    struct Case {
        std::string name;
        std::string version;
    };
    // The label draws its text as it stands: the type's doubled ampersand shows as one.
    for (const Case& c : std::vector<Case>{{"02050512.HEX", " 2. 5. 512"},
                                           {"A205123.HEX", " 2. 5. 123 (Datamatrix & Tcp/Ip)"}}) {
        // The content is 11 characters and a two-byte line end, which is the 13 expected as the
        // size.
        const std::string path = programFile(c.name, ":00000001FF\r\n");
        ClassFirmware firmware;
        firmware.Initialize_All_Firmware(c.name, Software::GetAppPath());
        // The hook counts across both rounds, so each round compares with its own starting value.
        const int before = box.shown;
        firmware.DisplayProperties();
        EXPECT_EQ(box.shown, before + 1);
        EXPECT_EQ(shown.title, AllTexts::GetText(2342));
        EXPECT_EQ(shown.file, path);
        EXPECT_EQ(shown.version, c.version);
        EXPECT_EQ(shown.size, sizeText(13));
    }
}

TEST_F(ObjectProperties, GraphicFromThePrinterShowsTheReplyLength) {
    const std::string reply = fakeprinter::GraphicUploadReply("LOGO", "0123456789");
    fx.printer.On(Command("ZVLOGO"), Answer::Bytes(reply));
    ClassGraphic graphic;
    // Only the part before the blank is the name: the request is ZVLOGO and the box shows LOGO.
    graphic.Initialize_All_Graphic("LOGO 2", "");
    graphic.DisplayProperties(-1, &fx.link, &fx.general, nullptr);
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(shown.title, AllTexts::GetText(2343));
    EXPECT_EQ(shown.file, "LOGO");
    EXPECT_TRUE(shown.numbersHidden);
    // The size is that of the whole reply with its framing, not of the ten data bytes inside.
    EXPECT_EQ(shown.size, sizeText(static_cast<int64_t>(reply.size())));

    const std::string path = programFile("LOGO.VAR", "0123456789");
    graphic.Initialize_All_Graphic("LOGO.VAR", path);
    // For a file, 0 replaces -1 and no link is needed. The box then shows the full path, the
    // numbers frame and the file's ten bytes.
    graphic.DisplayProperties(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(box.shown, 2);
    EXPECT_EQ(shown.file, path);
    EXPECT_FALSE(shown.numbersHidden);
    EXPECT_EQ(shown.size, sizeText(10));
}

TEST_F(ObjectProperties, FontsShowTheirSize) {
    const std::string path = programFile("ARIAL12.SFP", std::string(2048, 'f'));
    ClassFont raw;
    raw.Initialize_All_Font("ARIAL12.SFP", "", path, 0);
    raw.PropertiesTheFont(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(fontBox.shown, 1);
    // The title carries the font's name without its extension.
    EXPECT_EQ(shown.title, AllTexts::GetText(1905) + ": ARIAL12");
    EXPECT_TRUE(shown.yesHidden);
    EXPECT_EQ(shown.size, sizeText(2048));

    // A short reply of the printer is the font's size itself.
    fx.printer.On(Command("ZATIMES24"), Answer::Bytes("51234OK\n"));
    ClassFont printerFont;
    printerFont.Initialize_All_Font("TIMES24", "", "", -1);
    printerFont.PropertiesTheFont(-1, nullptr, &fx.link, &fx.general);
    EXPECT_EQ(fontBox.shown, 2);
    // The digits before OK are taken as the number 51234; counting the reply's characters would
    // give a tiny size instead.
    EXPECT_EQ(shown.size, sizeText(51234));

    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    // The same font object is asked again after its link was pointed at an unused port, so only
    // the connection differs from the call that succeeded.
    printerFont.PropertiesTheFont(-1, nullptr, &fx.link, &fx.general);
    EXPECT_EQ(fontBox.shown, 2) << "no box when the printer cannot be reached";
}

} // namespace
