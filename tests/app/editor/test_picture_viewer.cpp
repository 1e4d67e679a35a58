// The picture viewer as the format preview opens it: modal on the preview bitmap, turned by its
// buttons, redrawn to each new window size, closed by Esc, back where it was left.
#include "app/core/AppSettings.h"
#include "app/core/CoreTestSupport.h"
#include "app/core/Displays.h"
#include "app/editor/FormImageRotateStretch.h"
#include "app/editor/ImageGraphics.h"
#include "app/link/TVL_Serie2.h"

#include "EditorTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using editortest::darkAt;
using editortest::kCornerBlock;
using editortest::kTopBlock;
using editortest::turned;

FormImageRotateStretch* openViewer() {
    return qobject_cast<FormImageRotateStretch*>(QApplication::activeModalWidget());
}

bool anyDark(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) return true;
    return false;
}

QImage boxPicture(FormImageRotateStretch* viewer) {
    return viewer->PicAction->grab().toImage();
}

class PictureViewer : public ::testing::Test {
  protected:
    // Opens the viewer as a double click on the preview does, lets `user` act on it once it is
    // up, and closes it if the user did not.
    void open(const std::string& picture, const std::function<void(FormImageRotateStretch*)>& user,
              QWidget* owner = nullptr) {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            FormImageRotateStretch* viewer = openViewer();
            ASSERT_NE(viewer, nullptr);
            reached = true;
            user(viewer);
            if (viewer->isVisible()) viewer->reject();
        });
        OpenPictureViewer(owner, picture);
        EXPECT_TRUE(reached);
    }

    std::string markerBitmap(int width, int height) {
        const std::string path = (folder / "marker.bmp").string();
        const QImage mono = editortest::markerPicture(width, height).convertToFormat(QImage::Format_Mono);
        EXPECT_TRUE(mono.save(QString::fromStdString(path), "BMP"));
        return path;
    }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    coretest::ProgramFolder folder;
};

TEST_F(PictureViewer, OpensModallyOnTheLibrarysPreviewBitmapUnderTheOwnersWaitPointer) {
    const std::string format = (folder / "TVL.TMP").string();
    const std::string bitmap = format + ".Bmp";
    // The frame line of the preview: left, top, width, height, side and top thickness.
    testsupport::writeFile(format, "\x1b"
                                   "0FLABEL\r\n\x1b"
                                   "0L002000400400020000040004\r\n\x1b"
                                   "0K\r\n");
    std::array<int16_t, 6> outputs{};
    ASSERT_EQ(TVL_Serie2::GetPreviewOfFormat(format, bitmap, outputs), 1000);
    const QImage expected(QString::fromStdString(bitmap));
    ASSERT_FALSE(expected.isNull());

    QWidget editor;
    editor.show();
    open(
        bitmap,
        [&](FormImageRotateStretch* viewer) {
            EXPECT_TRUE(viewer->isModal());
            EXPECT_EQ(viewer->GlobFullFileImage, bitmap);
            EXPECT_EQ(viewer->PictureSrc.size(), expected.size());
            EXPECT_EQ(viewer->GlobalInitialising, 2);
            EXPECT_EQ(editor.cursor().shape(), Qt::WaitCursor);
            EXPECT_GT(viewer->PicAction->width(), 0);
            EXPECT_TRUE(anyDark(boxPicture(viewer)));
            // The redraw's wait pointer is gone once it is done.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        },
        &editor);
    EXPECT_EQ(editor.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(folder.ui().remarks.empty());
}

struct ButtonCase {
    std::vector<const char*> buttons;
    int angle;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    for (const char* caption : c.buttons)
        *os << '"' << caption << "\" ";
    *os << "-> " << c.angle;
}

class ViewerButtons : public PictureViewer, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ViewerButtons, TurnThePictureAndShowTheAngle) {
    const ButtonCase c = GetParam();
    open(markerBitmap(1280, 640), [&](FormImageRotateStretch* viewer) {
        const std::map<std::string, QPushButton*> byCaption = {{"-90", viewer->CommandMinus90},
                                                               {"+90", viewer->CommandPlus90},
                                                               {"+180", viewer->CommandPlus180},
                                                               {".", viewer->CommandReset},
                                                               {"R", viewer->CommandRefresh}};
        for (const char* caption : c.buttons) {
            QPushButton* button = byCaption.at(caption);
            EXPECT_EQ(button->accessibleName().toStdString(), caption);
            click(button);
        }
        EXPECT_EQ(viewer->GlobalAngle, c.angle);
        EXPECT_EQ(viewer->TextAngle->text().toStdString(), std::to_string(c.angle));
        const QImage shown = boxPicture(viewer);
        EXPECT_TRUE(darkAt(shown, turned(kCornerBlock, c.angle))) << c.angle;
        EXPECT_TRUE(darkAt(shown, turned(kTopBlock, c.angle))) << c.angle;
        for (int other : {0, 90, 180, 270}) {
            if (other == c.angle) continue;
            EXPECT_FALSE(darkAt(shown, turned(kCornerBlock, other))) << c.angle << " " << other;
        }
        const bool upright = c.angle == 0 || c.angle == 180;
        EXPECT_EQ(viewer->PicAction->width() > viewer->PicAction->height(), upright);
        if (!upright) {
            EXPECT_EQ(viewer->PictureInterm.size(), QSize(640, 1280));
        }
        EXPECT_TRUE(viewer->isVisible());
    });
}

INSTANTIATE_TEST_SUITE_P(Sequences, ViewerButtons,
                         ::testing::Values(ButtonCase{{"+90", "+90", "+90", "+90"}, 0},
                                           ButtonCase{{"+90"}, 270}, ButtonCase{{"-90"}, 90},
                                           ButtonCase{{"+180", "+180"}, 0}, ButtonCase{{"+180"}, 180},
                                           ButtonCase{{"-90", "-90", "-90"}, 270},
                                           ButtonCase{{"-90", "+180", "."}, 0},
                                           ButtonCase{{"-90", "R"}, 90}));

TEST_F(PictureViewer, AButtonPressedDuringATurnRedrawsAfterItAndNotInsideIt) {
    open(markerBitmap(1280, 2000), [&](FormImageRotateStretch* viewer) {
        bool pressedDuringTurn = false;
        // Runs at the turn's first yield to the event loop.
        QTimer::singleShot(0, viewer, [&] {
            pressedDuringTurn =
                viewer->GlobalAngle == 90 && viewer->PictureInterm.size() == QSize(2000, 1280);
            click(viewer->CommandPlus180);
        });
        click(viewer->CommandMinus90);
        EXPECT_TRUE(pressedDuringTurn);
        EXPECT_EQ(viewer->GlobalAngle, 270);
        const QImage shown = boxPicture(viewer);
        EXPECT_TRUE(darkAt(shown, turned(kCornerBlock, 270)));
        EXPECT_FALSE(darkAt(shown, turned(kCornerBlock, 90)));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
}

TEST_F(PictureViewer, MouseMovementRedrawsOnlyWhenTheBoxSizeChangedAndAClickAlwaysRedraws) {
    open(markerBitmap(320, 160), [&](FormImageRotateStretch* viewer) {
        EXPECT_EQ(viewer->GlobLastWidth, -1);
        viewer->PicAction->picture = QImage();
        QTest::mouseMove(viewer->PicAction, QPoint(5, 5));
        EXPECT_FALSE(viewer->PicAction->picture.isNull());
        EXPECT_EQ(QSize(viewer->GlobLastWidth, viewer->GlobLastHeight), viewer->PicAction->size());
        viewer->PicAction->picture = QImage();
        QTest::mouseMove(viewer->PicAction, QPoint(9, 9));
        QTest::mouseMove(viewer, QPoint(2, 2));
        EXPECT_TRUE(viewer->PicAction->picture.isNull());
        for (QWidget* target : {static_cast<QWidget*>(viewer->PicAction), static_cast<QWidget*>(viewer)}) {
            viewer->PicAction->picture = QImage();
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
            EXPECT_FALSE(viewer->PicAction->picture.isNull());
        }
    });
}

TEST_F(PictureViewer, AResizeRedrawsToTheNewFit) {
    open(markerBitmap(1280, 640), [&](FormImageRotateStretch* viewer) {
        for (const QSize free : {QSize(400, 500), QSize(900, 300), QSize(250, 250)}) {
            viewer->resize(free.width() + viewer->OffsetWidth, free.height() + viewer->OffsetHeight);
            EXPECT_TRUE(editortest::waitFor([&] {
                return viewer->size() ==
                       QSize(free.width() + viewer->OffsetWidth, free.height() + viewer->OffsetHeight);
            }));
            int32_t width = 0;
            int32_t height = 0;
            ImageGraphics::FitPictureInBox(1280, 640, free.width(), free.height(), width, height);
            EXPECT_TRUE(
                editortest::waitFor([&] { return viewer->PicAction->size() == QSize(width, height); }));
            EXPECT_EQ(boxPicture(viewer).size(), QSize(width, height));
            EXPECT_TRUE(darkAt(boxPicture(viewer), kCornerBlock));
        }
    });
}

TEST_F(PictureViewer, EscClosesFromTheWindowAndTheViewingBoxWhileROnlyRedraws) {
    const std::string picture = markerBitmap(320, 160);
    for (const bool onBox : {false, true}) {
        open(picture, [&](FormImageRotateStretch* viewer) {
            click(viewer->CommandRefresh);
            EXPECT_TRUE(viewer->isVisible());
            // Any other key on the viewing box redraws.
            viewer->PicAction->picture = QImage();
            QTest::keyClick(viewer->PicAction, Qt::Key_A);
            EXPECT_FALSE(viewer->PicAction->picture.isNull());
            EXPECT_TRUE(viewer->isVisible());
            QTest::keyClick(onBox ? static_cast<QWidget*>(viewer->PicAction) : viewer, Qt::Key_Escape);
            EXPECT_FALSE(viewer->isVisible()) << onBox;
        });
    }
    open(picture, [&](FormImageRotateStretch* viewer) {
        click(viewer->cmdCancel);
        EXPECT_FALSE(viewer->isVisible());
    });
}

TEST_F(PictureViewer, ThePlacementWrittenOnCloseIsRestoredAtTheNextOpening) {
    const std::string picture = markerBitmap(320, 160);
    QRect left;
    open(picture, [&](FormImageRotateStretch* viewer) {
        viewer->setGeometry(
            QRect(QPoint(45, 60), QSize(300 + viewer->OffsetWidth, 300 + viewer->OffsetHeight)));
        EXPECT_TRUE(editortest::waitFor([&] { return viewer->geometry().topLeft() == QPoint(45, 60); }));
        left = viewer->geometry();
        click(viewer->cmdCancel);
    });
    EXPECT_EQ(AppSettings::GetSetting("FormImageRotateStretch", "MainLeft"),
              std::to_string(Displays::ToTwips(45)));
    EXPECT_EQ(AppSettings::GetSetting("FormImageRotateStretch", "MainTop"),
              std::to_string(Displays::ToTwips(60)));
    EXPECT_EQ(AppSettings::GetSetting("FormImageRotateStretch", "MainWidth"),
              std::to_string(Displays::ToTwips(left.width())));
    EXPECT_EQ(AppSettings::GetSetting("FormImageRotateStretch", "WindowState"), "0");
    open(picture, [&](FormImageRotateStretch* viewer) { EXPECT_EQ(viewer->geometry(), left); });
}

TEST_F(PictureViewer, AMissingOrUnreadablePictureOpensAnEmptyViewerWithoutAMessage) {
    const std::string whole = testsupport::readFile(markerBitmap(320, 160));
    struct Case {
        const char* name;
        std::string content; // none: the file is missing
        bool exists;
    };
    const Case cases[] = {{"missing", "", false},
                          {"garbage", std::string(5000, '\x33'), true},
                          {"truncated", whole.substr(0, whole.size() - 40), true}};
    for (const Case& c : cases) {
        const std::string path = (folder / (std::string(c.name) + ".bmp")).string();
        if (c.exists) testsupport::writeFile(path, c.content);
        open(path, [&](FormImageRotateStretch* viewer) {
            EXPECT_TRUE(viewer->PictureSrc.isNull()) << c.name;
            for (QPushButton* button : {viewer->CommandMinus90, viewer->CommandPlus180, viewer->CommandPlus90,
                                        viewer->CommandReset, viewer->CommandRefresh})
                click(button);
            QTest::mouseClick(viewer, Qt::LeftButton);
            viewer->CommandRotateStretch1();
            EXPECT_FALSE(anyDark(boxPicture(viewer))) << c.name;
        });
    }
    EXPECT_TRUE(folder.ui().remarks.empty());
    EXPECT_TRUE(folder.ui().platformMessages.empty());
}

TEST_F(PictureViewer, TheSecondWayOfDrawingTurnsTheFittedCopyInASquareBox) {
    open(markerBitmap(1280, 640), [&](FormImageRotateStretch* viewer) {
        for (const int angle : {90, 270, 180, 0}) {
            viewer->ChangeAngle(0);
            viewer->ChangeAngle(angle);
            viewer->CommandRotateStretch1();
            const bool square = angle == 90 || angle == 270;
            EXPECT_EQ(viewer->PicAction->width() == viewer->PicAction->height(), square) << angle;
            EXPECT_TRUE(anyDark(boxPicture(viewer))) << angle;
        }
    });
}

} // namespace
