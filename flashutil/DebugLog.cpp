#include "flashutil/DebugLog.h"

namespace ladrin {

DebugLog::DebugLog(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}

void DebugLog::put(unsigned char byte) {
    if (!out_.is_open()) return;
    // The log is a text file for the technician's editor: every LF is stored as CR LF.
    if (byte == '\n') out_.put('\r');
    out_.put(static_cast<char>(byte));
    out_.flush();
}

void DebugLog::logSent(unsigned char byte) {
    if (byte == 27)
        byte = '~';
    else if (byte == '\r')
        byte = '\n';
    put(byte);
}

void DebugLog::logReceived(unsigned char byte) {
    put(byte);
}

void DebugLog::logText(const std::string& text) {
    for (char c : text)
        put(static_cast<unsigned char>(c));
}

} // namespace ladrin
