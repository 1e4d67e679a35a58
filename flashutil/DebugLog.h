// KDXDBG.TXT: what the transfer sent and took, for looking into a failing unit.
#pragma once

#include <fstream>
#include <string>

namespace ladrin {

inline constexpr const char* kDebugLogName = "KDXDBG.TXT";

class DebugLog {
  public:
    // Created empty; a log that cannot be created stays closed and the transfer runs without it.
    explicit DebugLog(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    // A sent byte: ESC shows as '~', CR as a line break.
    void logSent(unsigned char byte);
    // A byte the transfer took from the unit, as it came.
    void logReceived(unsigned char byte);
    void logText(const std::string& text);

  private:
    void put(unsigned char byte);
    std::ofstream out_;
};

} // namespace ladrin
