#include "vazi/commands/StatusText.h"

#include "platform/CodePage.h"

#include <array>
#include <string>

namespace vazi::StatusText {

namespace {

struct Keywords {
    std::string_view first;
    std::string_view second; // empty when one keyword is enough
    std::uint16_t message;
};

// Tested top down; the order matters ("Loading image" is a load, "Cancel printing" is printing).
constexpr std::array<Keywords, 12> kTable{{
    {"line", "on", 6108},
    {"load", "", 6109},
    {"image", "", 6110},
    {"printing", "", 6111},
    {"cassette", "", 6112},
    {"break", "", 6113},
    {"init", "", 6114},
    {"measure", "", 6115},
    {"cancel", "", 6118},
    {"count", "", 6119},
    {"warn", "", 6120},
    {"park", "", 6121},
}};

} // namespace

std::uint16_t All_ZS(std::string_view statusText) {
    const std::string lower = platform::toLower(statusText);
    for (const Keywords& row : kTable) {
        if (lower.find(row.first) == std::string::npos) continue;
        if (!row.second.empty() && lower.find(row.second) == std::string::npos) continue;
        return row.message;
    }
    return kMsgError_ZS;
}

} // namespace vazi::StatusText
