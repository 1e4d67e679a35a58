// The utility's command line: at most 20 arguments, read in order.
#pragma once

#include "flashutil/LadrinSettings.h"

#include <functional>
#include <string>
#include <vector>

namespace ladrin {

inline constexpr std::size_t kMaxArguments = 20;

// The arguments after the program name, at most 20 (further ones are ignored).
std::vector<std::string> SplitCommandLine(int argc, const char* const* argv);

// Applies the arguments to the settings. Command-line mode is on exactly when there is at least
// one argument and none of them is "ISP", /D or a bad option. badOption is told the letter of each
// bad option at once (the Help dialog is shown for it), then parsing goes on.
void ApplyCommandLine(const std::vector<std::string>& args, LadrinSettings& s,
                      const std::function<void(char letter)>& badOption);

} // namespace ladrin
