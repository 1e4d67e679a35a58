// The fit of a picture into a box, the pixel turn, and the strict bitmap reading of the viewers.
#include "app/editor/ImageGraphics.h"

#include "EditorTestSupport.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct FitCase {
    int32_t pictureWidth, pictureHeight, boxWidth, boxHeight;
    int32_t width, height; // expected; -7 = left unchanged
};

class FitPicture : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPicture, KeepsTheShapeAndFillsTheBindingSide) {
    const FitCase c = GetParam();
    int32_t width = -7;
    int32_t height = -7;
    ImageGraphics::FitPictureInBox(c.pictureWidth, c.pictureHeight, c.boxWidth, c.boxHeight, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitPicture,
                         ::testing::Values(FitCase{200, 100, 300, 300, 300, 150}, // wider than the box
                                           FitCase{100, 200, 300, 300, 150, 300}, // taller than the box
                                           FitCase{4, 2, 5, 5, 5, 2},             // 2.5 rounds to even
                                           FitCase{4, 6, 5, 5, 3, 5},             // 3.33 rounds down
                                           FitCase{600, 300, 3000, 3000, 3000, 1500},
                                           FitCase{1280, 640, 400, 800, 400, 200}, // the width binds
                                           FitCase{640, 1280, 900, 600, 300, 600}, // the height binds
                                           FitCase{0, 0, 300, 300, -7, -7},        // no picture
                                           FitCase{5, 0, 300, 300, -7, -7},        // no height
                                           FitCase{10, 10, 0, 0, 0, 0}));          // no box

// A picture turned into a destination of the swapped (or equal) size: the marker blocks land
// where a counter-clockwise turn on screen puts them, and nothing lands where they were.
class TurnPicture : public ::testing::TestWithParam<int> {};

TEST_P(TurnPicture, MarkersLandWhereACounterClockwiseTurnPutsThem) {
    using namespace editortest;
    const int angle = GetParam();
    const QImage source = markerPicture(320, 160);
    const bool swapped = angle == 90 || angle == 270;
    QImage destination(swapped ? QSize(160, 320) : QSize(320, 160), QImage::Format_RGB32);
    destination.fill(Qt::white);
    ImageGraphics::RotatePicture(source, destination, angle);
    EXPECT_TRUE(darkAt(destination, turned(kCornerBlock, angle))) << angle;
    EXPECT_TRUE(darkAt(destination, turned(kTopBlock, angle))) << angle;
    // Where any other turn (a clockwise one among them) would put the corner block stays white.
    for (int other : {0, 90, 180, 270}) {
        if (other == angle) continue;
        EXPECT_FALSE(darkAt(destination, turned(kCornerBlock, other))) << angle << " " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnPicture, ::testing::Values(0, 90, 180, 270));

TEST(TurnPictureEdges, PixelsNoSourcePixelReachesKeepTheirColour) {
    QImage source(40, 40, QImage::Format_RGB32);
    source.fill(Qt::black);
    QImage destination(100, 60, QImage::Format_RGB32);
    destination.fill(Qt::red);
    ImageGraphics::RotatePicture(source, destination, 90);
    // The source covers only the middle of the destination.
    EXPECT_EQ(destination.pixelColor(50, 30), QColor(Qt::black));
    EXPECT_EQ(destination.pixelColor(5, 30), QColor(Qt::red));
    EXPECT_EQ(destination.pixelColor(95, 30), QColor(Qt::red));
    // An even size leaves the first row and column where they were.
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::red);
    ImageGraphics::RotatePicture(source, square, 0);
    EXPECT_EQ(square.pixelColor(0, 20), QColor(Qt::red));
    EXPECT_EQ(square.pixelColor(20, 0), QColor(Qt::red));
    EXPECT_EQ(square.pixelColor(39, 39), QColor(Qt::black));
}

TEST(TurnPictureEdges, AOneBitPictureTurnsLikeItsColourCopy) {
    // A 1-bit picture (the preview bitmap's kind) into a destination of another format.
    const QImage colour = editortest::markerPicture(120, 60);
    const QImage mono = colour.convertToFormat(QImage::Format_Mono);
    QImage fromColour(60, 120, QImage::Format_RGB32);
    fromColour.fill(Qt::white);
    QImage fromMono(60, 120, QImage::Format_Indexed8);
    fromMono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    fromMono.fill(0);
    ImageGraphics::RotatePicture(colour, fromColour, 270);
    ImageGraphics::RotatePicture(mono, fromMono, 270);
    EXPECT_EQ(fromMono.convertToFormat(QImage::Format_RGB32), fromColour);
}

TEST(TurnPictureEdges, EmptyPicturesChangeNothing) {
    QImage destination(10, 10, QImage::Format_RGB32);
    destination.fill(Qt::red);
    const QImage before = destination;
    ImageGraphics::RotatePicture(QImage(), destination, 90);
    EXPECT_EQ(destination, before);
    QImage none;
    ImageGraphics::RotatePicture(destination, none, 90);
    EXPECT_TRUE(none.isNull());
}

class BitmapFile : public ::testing::Test {
  protected:
    std::string save(const QImage& picture, const char* name, const char* format) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(picture.save(QString::fromStdString(path), format));
        return path;
    }
    testsupport::TempDir dir;
};

TEST_F(BitmapFile, AWholeBitmapLoadsAndAnythingElseGivesNoPicture) {
    const QImage mono = editortest::markerPicture(200, 100).convertToFormat(QImage::Format_Mono);
    const std::string whole = save(mono, "whole.bmp", "BMP");
    const QImage loaded = ImageGraphics::LoadBitmapFile(whole);
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), QSize(200, 100));
    EXPECT_TRUE(editortest::darkAt(loaded, editortest::kCornerBlock));

    const std::string bytes = testsupport::readFile(whole);
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"truncated by one byte", bytes.substr(0, bytes.size() - 1)},
        {"half", bytes.substr(0, bytes.size() / 2)},
        {"headers only", bytes.substr(0, 62)},
        {"garbage", std::string(3000, '\x5a')},
        {"a text", "BM this is no picture"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "case.bmp").string();
        testsupport::writeFile(path, c.content);
        EXPECT_TRUE(ImageGraphics::LoadBitmapFile(path).isNull()) << c.name;
    }
    EXPECT_TRUE(ImageGraphics::LoadBitmapFile((dir / "missing.bmp").string()).isNull());
    EXPECT_TRUE(ImageGraphics::LoadBitmapFile("").isNull());
    EXPECT_TRUE(ImageGraphics::LoadBitmapFile(save(mono, "picture.png", "PNG")).isNull());
    // A 24-bit bitmap is a bitmap too.
    EXPECT_FALSE(
        ImageGraphics::LoadBitmapFile(save(editortest::markerPicture(30, 20), "c.bmp", "BMP")).isNull());
}

} // namespace
