// Fixed texts of the printer's own display and menus, in the eight printer languages.
#pragma once

#include <cstdint>
#include <string>

namespace vazi {

enum class DisplayLanguage { English, French, German, Spanish, Dutch, Italian, Danish, Polish };

constexpr int kDisplayTextCount = 199; // ids 0 to 198

// The printer language a language section name stands for (tested on its upper-case form).
DisplayLanguage DisplayLanguageOf(const std::string& sectionName);

// The display text of an id in the language of the section; "??<id>-Firmware??" above 198.
// Polish texts are Windows-1250 bytes, the others Windows-1252.
std::string FirmwareText(const std::string& sectionName, std::uint16_t id);

} // namespace vazi
