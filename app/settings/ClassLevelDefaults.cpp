#include "app/settings/ClassLevelDefaults.h"

#include "app/core/AppSettings.h"
#include "platform/CodePage.h"

namespace leveldefaults {

std::optional<std::string> FactoryPassword(int16_t level) {
    // A text that no shipped value holds tells a missing key from a present one.
    static const std::string absent = "\x01";
    const std::string value =
        AppSettings::GetShippedDefault(kPasswordsSection, "Level" + platform::toDecimal(level), absent);
    if (value == absent || value.empty()) return std::nullopt;
    return value;
}

} // namespace leveldefaults
