// Text routines the reply parsers, link texts, tree keys and file names are cut with.
// Positions are 1-based; 0 means not found.
#pragma once

#include <cstddef>
#include <string>

namespace TextFunctions {

bool IsLetterOrDigit(const std::string& text);
bool IsDigit(const std::string& text);
std::size_t FindFirstLetterOrDigit(const std::string& text);
// Repeats passes while the replacement is shorter than the searched text and it still occurs.
std::string ReplaceAll(const std::string& searched, const std::string& replacement, const std::string& text);
bool ExtractBetween(const std::string& startMarker, const std::string& endMarker, std::size_t& position,
                    const std::string& text, std::string& value, bool backward = false);
bool ReadField(const std::string& separator, std::size_t& position, const std::string& text, std::string& field,
               bool backward = false);
std::string PadText(const std::string& text, std::size_t width, const std::string& fill, bool fillLeft);
std::string TrimTrailingBlanks(const std::string& text);
std::string TextBefore(const std::string& text, const std::string& separator);
std::string TextAfter(const std::string& text, const std::string& separator);

} // namespace TextFunctions
