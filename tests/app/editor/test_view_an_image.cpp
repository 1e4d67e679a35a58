// The plain picture window: the picture fitted to the window at each size, Esc, placement.
#include "app/core/AppSettings.h"
#include "app/core/CoreTestSupport.h"
#include "app/core/Displays.h"
#include "app/editor/FormViewAnImage.h"

#include "EditorTestSupport.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Opens the picture window on bitmaps in a scratch folder and checks where the picture label
// lands, what a bad file leaves on screen and what closing stores. The fixture writes the picture;
// a test hands its path to InitialisePicture before show, then resizes or moves the form.
class ViewAnImage : public ::testing::Test {
  protected:
    std::string bitmap(int width, int height) {
        const std::string path = (folder / "picture.bmp").string();
        EXPECT_TRUE(editortest::markerPicture(width, height).save(QString::fromStdString(path), "BMP"));
        return path;
    }
    coretest::ProgramFolder folder;
};

TEST_F(ViewAnImage, ThePictureFitsTheWindowAtEachSize) {
    FormViewAnImage form;
    form.InitialisePicture(bitmap(1280, 640));
    form.show();
    struct Case {
        QSize free;
        QRect picture;
    };
    // The picture is twice as wide as high. In 400 by 400 free pixels the width limits it to 400
    // by 200; in 100 by 20 the height does, giving 40 by 20. Both stay at the corner 7,7.
    for (const Case c : {Case{{400, 400}, {7, 7, 400, 200}}, Case{{300, 600}, {7, 7, 300, 150}},
                         Case{{100, 20}, {7, 7, 40, 20}}}) {
        form.resize(c.free.width() + FormViewAnImage::kUnusedWidth,
                    c.free.height() + FormViewAnImage::kUnusedHeight);
        EXPECT_TRUE(editortest::waitFor([&] { return form.ImageFormat->geometry() == c.picture; }));
        EXPECT_TRUE(form.ImageFormat->isVisible());
    }
    EXPECT_TRUE(editortest::darkAt(form.ImageFormat->grab().toImage(), editortest::kCornerBlock));
}

TEST_F(ViewAnImage, AMissingOrUnreadableFileShowsNothingAndEscClosesSavingThePlacement) {
    const std::string garbage = (folder / "garbage.bmp").string();
    testsupport::writeFile(garbage, "BM not a picture at all");
    for (const std::string& path : {(folder / "missing.bmp").string(), garbage}) {
        FormViewAnImage form;
        form.InitialisePicture(path);
        form.show();
        // The move gives Esc a position to store that differs from where the form opened.
        form.setGeometry(QRect(QPoint(33, 44), form.size()));
        EXPECT_TRUE(editortest::waitFor([&] { return form.geometry().topLeft() == QPoint(33, 44); }));
        EXPECT_TRUE(form.ImageFormat->pixmap().isNull());
        EXPECT_TRUE(form.ImageFormat->size().isEmpty());
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(AppSettings::GetSetting("FormViewAnImage", "MainLeft"),
                  std::to_string(Displays::ToTwips(33)));
    }
    // A second form takes the stored corner in its constructor, before it is shown.
    FormViewAnImage again;
    EXPECT_EQ(again.geometry().topLeft(), QPoint(33, 44));
    EXPECT_TRUE(folder.ui().remarks.empty());
}

} // namespace
