/*
 * Walks the tty class folder and keeps the names that have a device entry.
 */
#include "flashutil/PortList.h"

#include <algorithm>
#include <filesystem>

namespace ladrin {

std::vector<std::string> ListSerialDevices(const std::string& sysClassTty) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    // An error ends the walk without being reported, so a missing folder gives an empty list.
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        // Virtual terminals and pseudo-terminals have no device behind them.
        if (fs::exists(it->path() / "device", e2)) found.push_back("/dev/" + it->path().filename().string());
    }
    // Directory order is unspecified; as text, ttyS10 comes before ttyS2.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace ladrin
