#include "app/objects/ScreenPlacement.h"

#include "app/core/AppSettings.h"
#include "app/core/Displays.h"
#include "platform/CodePage.h"

#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>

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

} // namespace ScreenPlacement
