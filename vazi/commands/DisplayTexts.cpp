/*
 * Looks up a fixed display text by number in the language that a section name points to. The name
 * is put in upper case and searched for marker letters, the language found selects one of eight
 * parallel tables, and the id indexes it. The same id must therefore mean the same text in each
 * table.
 */
#include "vazi/commands/DisplayTexts.h"

#include "platform/CodePage.h"
#include "vazi/commands/DisplayTextsTables.h"

#include <initializer_list>
#include <string_view>

namespace vazi {
namespace {

struct LanguageMarkers {
    DisplayLanguage language;
    std::initializer_list<std::string_view> markers;
};

// Tested in this order; the first language with a marker anywhere in the name wins.
const LanguageMarkers kMarkers[] = {
    {DisplayLanguage::French, {"FRAN", "FREN"}}, {DisplayLanguage::German, {"DEU", "ALLE", "GERM"}},
    {DisplayLanguage::Spanish, {"SPA", "ESP"}},  {DisplayLanguage::Dutch, {"DUT", "HOL", "NED", "NET"}},
    {DisplayLanguage::Italian, {"ITA"}},         {DisplayLanguage::Danish, {"DAN", "DEN", "DK"}},
    {DisplayLanguage::Polish, {"POL"}},
};

// There is no default label, so that a compiler can warn when a new language lacks its case; a
// value outside the list gets English.
const char* const* tableOf(DisplayLanguage language) {
    switch (language) {
    case DisplayLanguage::French:
        return display::kFrench;
    case DisplayLanguage::German:
        return display::kGerman;
    case DisplayLanguage::Spanish:
        return display::kSpanish;
    case DisplayLanguage::Dutch:
        return display::kDutch;
    case DisplayLanguage::Italian:
        return display::kItalian;
    case DisplayLanguage::Danish:
        return display::kDanish;
    case DisplayLanguage::Polish:
        return display::kPolish;
    case DisplayLanguage::English:
        break;
    }
    return display::kEnglish;
}

} // namespace

// "Menu_Deutsch" becomes "MENU_DEUTSCH", holds "DEU" and gives German; a name without a marker
// gives English.
DisplayLanguage DisplayLanguageOf(const std::string& sectionName) {
    const std::string upper = platform::toUpper(sectionName);
    for (const auto& entry : kMarkers)
        for (const auto marker : entry.markers)
            if (upper.find(marker) != std::string::npos) return entry.language;
    return DisplayLanguage::English;
}

std::string FirmwareText(const std::string& sectionName, std::uint16_t id) {
    if (id >= kDisplayTextCount) return "??" + platform::toDecimal(id) + "-Firmware??";
    return tableOf(DisplayLanguageOf(sectionName))[id];
}

} // namespace vazi
