// Factory passwords of the levels, shipped in the defaults file in the program's folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace leveldefaults {

inline constexpr const char* kPasswordsSection = "Passwords";

// The shipped password of a level (keys "Level2" to "Level4"); nothing when the file or the
// key is missing, so that such a level is never left without a password.
std::optional<std::string> FactoryPassword(int16_t level);

} // namespace leveldefaults
