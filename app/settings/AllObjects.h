// The rights test every window asks before it shows data or offers an action.
#pragma once

#include "app/settings/Captions.h"

#include <string>
#include <vector>

class CSettings;

namespace AllObjects {

// True when the logged-in level holds exactly "YYY" for the right the key names (exact case).
// A key outside the 55 right keys, or nobody logged in, is refused.
bool IsAllowedForCurrentLevel(const std::string& rightKey, const CSettings& settings);

// Every right key the test knows, in the order of the three rights sets.
std::vector<std::string> AllRightKeys();

} // namespace AllObjects
