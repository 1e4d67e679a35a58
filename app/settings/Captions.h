// Tree captions of settings, printer data, variables and rights: "label: value", and the value
// taken back out of such a caption.
#pragma once

#include <string>

namespace AllObjects {

// parse 0 builds the caption of key and value; any other value reads the value back out of the
// caption passed as value. The second value serves where the caption cannot give it back.
// A "DataMemory" value that is not a number throws std::invalid_argument.
std::string Tree_CaptionForKey(int parse, const std::string& key, const std::string& value,
                               const std::string& secondValue);
// The same for a node of the levels tree (key such as "[Level02][DataFonts]"); read back gives
// "YYY" or "NNN". A password always shows as "********". A "LevelVisible" node whose second
// value is not a whole number throws std::invalid_argument.
std::string Tree_CaptionForLevelKey(int parse, const std::string& key, const std::string& value,
                                    const std::string& secondValue);
// The text without any "/", " " or ":".
std::string RemoveSeparators(const std::string& text);

} // namespace AllObjects
