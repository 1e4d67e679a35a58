// The emulated printer's display languages: the message table and language letter that
// SYSLANG selects, and the texts the error numbers name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vazi::emu {

// The table of the language SYSLANG names (English for any value without a table of its own).
void SetDisplayLanguage();
// SYSLANG from the display menu's language order, then the table it selects; answers 1.
int SetLanguageByIndex(std::int32_t index);
std::int32_t LanguageGet();

std::span<const std::string_view> CurrentMessageTable();
char CurrentLanguageLetter();
// The table of a SYSLANG value, whether or not it is selected.
std::span<const std::string_view> MessageTableFor(std::int32_t syslang);
// The text an error number (class x 1000 + entry) names in the current table; empty when the
// entry lies outside it.
std::string_view ErrorNumberText(std::int32_t number);

// Back to English, as the printer starts.
void MessageTablesReset();

} // namespace vazi::emu
