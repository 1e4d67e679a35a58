#include "app/objects/ScreenPlacement.h"

#include "app/core/AppSettings.h"
#include "app/core/Displays.h"
#include "platform/CodePage.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr const char* kWatchName = "AreaWatch";

void FitNow(QWidget* frame) {
    QWidget* area = frame->parentWidget();
    if (!area || !area->isVisible()) return;
    if (frame->isMinimized() || frame->isMaximized()) return;
    const QRect room = area->rect();
    const QRect fitted = ScreenPlacement::FitInside(frame->geometry(), room);
    if (fitted.size() != frame->size()) frame->resize(fitted.size());
    // A frame that cannot be made as small as the area (its least size) starts at its corner.
    const QPoint corner = ScreenPlacement::FitInside(QRect(fitted.topLeft(), frame->size()), room).topLeft();
    if (corner != frame->pos()) frame->move(corner);
}

// Fits its frame each time the frame is shown: the area of a main window not shown yet gets its
// size only then. It lives as a child of the frame.
class AreaWatch : public QObject {
  public:
    explicit AreaWatch(QWidget* frame) : QObject(frame) { setObjectName(kWatchName); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) FitNow(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

namespace ScreenPlacement {

int ReadTwips(const std::string& section, const std::string& key, int currentTwips) {
    const std::string text = AppSettings::GetSetting(section, key, std::string());
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A window can be no further away or larger than this; anything else is no placement.
    if (ec != std::errc() || end == text.data() || !std::isfinite(value) || std::fabs(value) > 1.0e7)
        return currentTwips;
    return static_cast<int>(std::lround(value));
}

bool WriteTwips(const std::string& section, const std::string& key, int twips) {
    return AppSettings::SaveSetting(section, key, platform::toDecimal(twips));
}

void Load(QWidget* window, const std::string& section, const char* leftKey, const char* topKey,
          const char* widthKey, const char* heightKey) {
    if (!window) return;
    using Displays::FromTwips;
    using Displays::ToTwips;
    window->move(FromTwips(ReadTwips(section, leftKey, ToTwips(window->x()))), window->y());
    window->move(window->x(), FromTwips(ReadTwips(section, topKey, ToTwips(window->y()))));
    window->resize(std::max(0, FromTwips(ReadTwips(section, widthKey, ToTwips(window->width())))),
                   window->height());
    window->resize(window->width(),
                   std::max(0, FromTwips(ReadTwips(section, heightKey, ToTwips(window->height())))));
    KeepInsideArea(window);
}

void LoadPosition(QWidget* window, const std::string& section, const char* leftKey, const char* topKey) {
    if (!window) return;
    using Displays::FromTwips;
    using Displays::ToTwips;
    window->move(FromTwips(ReadTwips(section, leftKey, ToTwips(window->x()))),
                 FromTwips(ReadTwips(section, topKey, ToTwips(window->y()))));
    KeepInsideArea(window);
}

void Save(QWidget* window, const std::string& section, const char* leftKey, const char* topKey,
          const char* widthKey, const char* heightKey) {
    if (!window) return;
    AppSettings::SaveBatch batch;
    WriteTwips(section, leftKey, Displays::ToTwips(window->x()));
    WriteTwips(section, topKey, Displays::ToTwips(window->y()));
    WriteTwips(section, widthKey, Displays::ToTwips(window->width()));
    WriteTwips(section, heightKey, Displays::ToTwips(window->height()));
}

QRect FitInside(const QRect& placement, const QRect& area) {
    if (area.isEmpty()) return placement;
    const int width = std::clamp(placement.width(), 0, area.width());
    const int height = std::clamp(placement.height(), 0, area.height());
    const int left = std::clamp(placement.x(), area.x(), area.x() + area.width() - width);
    const int top = std::clamp(placement.y(), area.y(), area.y() + area.height() - height);
    return QRect(left, top, width, height);
}

void KeepInsideArea(QWidget* frame) {
    // Only the frames of the window area: a window of its own is the window system's to place.
    if (!qobject_cast<QMdiSubWindow*>(frame)) return;
    if (!frame->findChild<QObject*>(QString::fromLatin1(kWatchName), Qt::FindDirectChildrenOnly))
        frame->installEventFilter(new AreaWatch(frame)); // owned by the frame
    FitNow(frame);
}

} // namespace ScreenPlacement
