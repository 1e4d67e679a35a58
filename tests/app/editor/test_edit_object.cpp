// The object file viewer: every byte visible, the title by the path's kind, the size line, a
// missing file, the text locked, the placement kept.
#include "EditTestSupport.h"
#include "app/core/AppSettings.h"
#include "app/core/FormEditFormatText.h"
#include "app/editor/FormEditObject.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

std::string allBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

TEST(EditObject, EveryByteIsOneVisibleCharacter) {
    edittest::Env env;
    testsupport::writeFile(env / "ALL.VAR", allBytes());
    FormEditObject viewer;
    viewer.Initialize("ALL", env.path() + "ALL.VAR");
    viewer.ViewTheFont();
    const QString shown = viewer.RichText->document()->toRawText();
    ASSERT_EQ(shown.size(), 256);
    for (int i = 0; i < 256; ++i) {
        const char16_t c = shown.at(i).unicode();
        if (i < 0x20)
            EXPECT_EQ(c, 0x2400 + i) << i;
        else if (i == 0x7F)
            EXPECT_EQ(c, 0x2421);
        else
            EXPECT_EQ(c, i) << i;
    }
    EXPECT_EQ(FormEditText::PaneToBytes(shown), allBytes());
    EXPECT_TRUE(viewer.RichText->isReadOnly());
    QTest::keyClicks(viewer.RichText, "typed");
    EXPECT_EQ(viewer.RichText->document()->toRawText(), shown);
    EXPECT_EQ(viewer.RichText->textCursor().position(), 0);
    EXPECT_FALSE(viewer.cmdCancel->accessibleName().isEmpty());
}

TEST(EditObject, TitleByTheKindWrittenInThePath) {
    edittest::Env env;
    struct Case {
        std::string file, title;
    };
    const std::vector<Case> cases = {
        {"ARIAL12.SFP", "Font: ARIAL12"},
        {"ARIAL.TTF", "Font: ARIAL"},
        {"COUR8.TTF_SFP", "Font: COUR8"},
        {"LOGO.VAR", "Graphic command file: LOGO"},
        {"arial.ttf", ""},
        {"logo.var", ""},
        {"NOTES.TXT", ""},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(env / c.file, "x");
        FormEditObject viewer;
        viewer.Initialize(c.file, env.path() + c.file);
        EXPECT_EQ(viewer.Title->text().toStdString(), c.title) << c.file;
        EXPECT_EQ(viewer.cmdCancel->text().toStdString(), "Cancel");
    }
}

TEST(EditObject, SizeLineAndPath) {
    edittest::Env env;
    testsupport::writeFile(env / "BIG.SFP", std::string(1500, 'A'));
    FormEditObject viewer;
    viewer.Initialize("BIG.SFP", env.path() + "BIG.SFP");
    viewer.ViewTheFont();
    EXPECT_EQ(viewer.TxtProperties->text().toStdString(), "1.50 KB(1500 bytes)");
    EXPECT_EQ(viewer.FullFileNameInfo->text().toStdString(), env.path() + "BIG.SFP");
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(env.ui().remarks.empty());
}

TEST(EditObject, MissingFileGivesTheLengthMessageOnceAndSizeZero) {
    edittest::Env env;
    FormEditObject viewer;
    viewer.Initialize("GONE.SFP", env.path() + "GONE.SFP");
    viewer.ViewTheFont();
    EXPECT_EQ(viewer.TxtProperties->text().toStdString(), "0.00 KB(0 bytes)");
    EXPECT_TRUE(viewer.RichText->document()->isEmpty());
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    const auto& box = env.ui().remarks[0];
    EXPECT_NE((box.line1 + box.line2).find("Cannot open"), std::string::npos)
        << box.line1 << "/" << box.line2;
}

// The viewer lives in a frame of the window area: Cancel closes the frame with it, and the
// frame's place and size are kept for the next view.
TEST(EditObject, CancelClosesTheWholeWindowAndItsPlacementIsReadOnTheNextView) {
    edittest::Env env;
    testsupport::writeFile(env / "A.VAR", "abc");
    AppSettings::DeleteSection(FormEditObject::kPlacementSection);
    QMdiArea area;
    area.resize(1000, 800);
    auto open = [&] {
        auto* viewer = new FormEditObject; // deleted with its frame
        QMdiSubWindow* frame = area.addSubWindow(viewer);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        viewer->Initialize("A", env.path() + "A.VAR");
        viewer->ViewTheFont();
        return frame;
    };
    QPointer<QMdiSubWindow> frame = open();
    // Nothing stored yet: the viewer's own size.
    EXPECT_EQ(frame->size(), QSize(FormEditObject::kDefaultWidth, FormEditObject::kDefaultHeight));
    frame->setGeometry(40, 50, 420, 330);
    QTest::mouseClick(static_cast<FormEditObject*>(frame->widget())->cmdCancel, Qt::LeftButton);
    edittest::settle();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty()) << "no empty frame is left";
    EXPECT_EQ(AppSettings::GetSetting("FormEditObject", "Width"), std::to_string(420 * 15));
    EXPECT_EQ(AppSettings::GetSetting("FormEditObject", "Left"), std::to_string(40 * 15));
    QPointer<QMdiSubWindow> again = open();
    EXPECT_EQ(again->geometry(), QRect(40, 50, 420, 330));
}

} // namespace
