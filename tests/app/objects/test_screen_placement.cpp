// A window of the main window's area lies wholly inside it: the plain rule, then the placement
// read from the store into a frame of a real window area, shown at once or only later (the main
// window of a first start is shown after its windows are placed).
#include "ObjectsTestSupport.h"

#include "app/core/AppSettings.h"
#include "app/objects/ScreenPlacement.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* name;
    QRect placement;
    QRect area;
    QRect expected;
};

// The size is first cut to the area, then the position is pulled back until the far edge fits. For
// "past the right edge", 900 + 600 = 1500 exceeds 1200, so left becomes 1200 - 600 = 600. Each
// axis is handled alone: "only wider than the area" ends at left 0 and width 1200 but keeps its
// top of 20. An empty area leaves the placement unchanged.
TEST(FitInside, MovesInAndShrinksOnlyWhereLargerThanTheArea) {
    const QRect area(0, 0, 1200, 900);
    const FitCase cases[] = {
        {"fits", QRect(10, 20, 600, 450), area, QRect(10, 20, 600, 450)},
        {"touches the far corner", QRect(600, 450, 600, 450), area, QRect(600, 450, 600, 450)},
        {"past the right edge", QRect(900, 20, 600, 450), area, QRect(600, 20, 600, 450)},
        {"past the bottom", QRect(10, 700, 600, 450), area, QRect(10, 450, 600, 450)},
        {"past both", QRect(1100, 850, 600, 450), area, QRect(600, 450, 600, 450)},
        {"negative", QRect(-300, -40, 600, 450), area, QRect(0, 0, 600, 450)},
        {"larger than the area", QRect(50, 60, 1500, 1000), area, QRect(0, 0, 1200, 900)},
        {"only wider than the area", QRect(300, 20, 1500, 450), area, QRect(0, 20, 1200, 450)},
        {"only taller than the area", QRect(400, 300, 600, 1000), area, QRect(400, 0, 600, 900)},
        {"stored on a bigger screen", QRect(2000, 1300, 600, 450), area, QRect(600, 450, 600, 450)},
        {"area away from the origin", QRect(0, 0, 100, 100), QRect(50, 40, 300, 200),
         QRect(50, 40, 100, 100)},
        {"no area yet", QRect(2000, 1300, 600, 450), QRect(), QRect(2000, 1300, 600, 450)},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(ScreenPlacement::FitInside(c.placement, c.area), c.expected) << c.name;
}

// A window area of 800 x 600 with one frame, placed from the store as the screens place theirs.
class AreaPlacement : public ::testing::Test {
  protected:
    // Store, Load and both deletions must use this one section, or a test would read what another
    // left behind.
    static constexpr const char* kSection = "PlacementTestWindow";

    // The area gets a size but is not shown, since the tests differ in when they show it.
    // addSubWindow wraps the label in a frame that the area owns.
    AreaPlacement() {
        AppSettings::DeleteSection(kSection);
        area.resize(800, 600);
        frame = area.addSubWindow(new QLabel("window"));
        frame->resize(300, 200);
    }
    ~AreaPlacement() override { AppSettings::DeleteSection(kSection); }

    // Takes pixels but writes twips, under the four key names that Load passes on.
    void Store(int left, int top, int width, int height) {
        for (const auto& [key, pixels] : {std::pair{"Left", left}, std::pair{"Top", top},
                                          std::pair{"Width", width}, std::pair{"Height", height}})
            ScreenPlacement::WriteTwips(kSection, key, Displays::ToTwips(pixels));
    }
    void Load() { ScreenPlacement::Load(frame, kSection, "Left", "Top", "Width", "Height"); }
    // Frames are positioned relative to the viewport, so this rectangle and frame->geometry() can
    // be compared directly.
    QRect Room() const { return area.viewport()->rect(); }

    // Declared first, so it exists before the constructor body touches the settings, and still
    // exists when the destructor body deletes the section.
    coretest::ProgramFolder program;
    QMdiArea area;
    // Owned by the area, so it is not deleted here.
    QMdiSubWindow* frame = nullptr;
};

TEST_F(AreaPlacement, AStoredPlacementOutsideAShownAreaIsMovedIn) {
    // Shown before the first Load, because fitting needs an area that is already on screen.
    area.show();
    const struct {
        const char* name;
        QRect stored;
        QSize size; // as large as stored, save where larger than the area
    } cases[] = {
        {"inside", QRect(40, 30, 300, 200), QSize(300, 200)},
        {"from a bigger screen", QRect(1900, 1100, 300, 200), QSize(300, 200)},
        {"negative", QRect(-500, -20, 300, 200), QSize(300, 200)},
        {"larger than the area", QRect(100, 100, 2400, 1500), QSize()},
    };
    // The one frame is reused, so each case starts from the geometry the case before it left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored.x(), c.stored.y(), c.stored.width(), c.stored.height());
        Load();
        EXPECT_TRUE(Room().contains(frame->geometry()))
            << "frame " << frame->geometry().x() << "," << frame->geometry().y();
        // A default QSize is invalid and stands for "as large as the room".
        EXPECT_EQ(frame->size(), c.size.isValid() ? c.size : Room().size());
        if (Room().contains(c.stored)) {
            EXPECT_EQ(frame->geometry(), c.stored) << "a placement that fits stays";
        }
    }
}

TEST_F(AreaPlacement, AnAreaShownOnlyLaterMovesItsFrameInWhenItShows) {
    Store(1900, 1100, 300, 200);
    Load();
    // Showing the frame while its area is hidden does not put it on screen, and its stored
    // position stays untouched.
    frame->show();
    EXPECT_EQ(frame->pos(), QPoint(1900, 1100)) << "an area not shown has no size to fit into";
    // Nothing is loaded again: showing the area is what moves the frame in.
    area.show();
    EXPECT_TRUE(Room().contains(frame->geometry()));
    EXPECT_EQ(frame->size(), QSize(300, 200));
}

} // namespace
