// The one door through which the program talks to a printer: open its link, send a text and
// collect the reply, send a text without waiting, send a file, reset the reception, close. Each
// call goes to the serial or the TCP/IP transport by the link type of the link being used; any
// other link type does nothing and answers 0.
//
// Calls run on the user-interface thread and yield to the event loop while they wait; the
// waiting window's cancel button ends a wait. Callers close a link before they open the next.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class ClassComm;
class ClassGeneralComm;
class QProgressBar;
class QWidget;
class TcpSocketControl;

namespace CommAllDevices2004 {

// Result codes of the link layer (language text numbers).
inline constexpr int32_t kPortNotOpen = 1200;
inline constexpr int32_t kPortAlreadyOpen = 1201;
inline constexpr int32_t kLineNotSetUp = 1203;
inline constexpr int32_t kFileNotCompleted = 1317;
inline constexpr int32_t kFileSent = 1318;
inline constexpr int32_t kFileDidNotOpen = 400;
inline constexpr int32_t kSendFailure = 1800;
inline constexpr int32_t kShortWrite = 1802;
inline constexpr int32_t kLinkNotOpen = 1806;
inline constexpr int32_t kCancelledByUser = 1837;

// How the last send-and-receive ended.
enum class ReceiveResult {
    None,      // no send-and-receive yet, or the link type has no transport
    Complete,  // the reply-complete rule held (or, for a drain, the wait ended normally)
    TimedOut,  // the time-out passed before the reply was complete (LastReplyText holds the part)
    Cancelled, // the user cancelled (LastCommError 1837)
    Failed,    // nothing could be sent, the link was not open, or the line was lost
};

// The reply of the last send-and-receive, one character per received byte; also the part that
// arrived before a time-out or a cancel.
inline std::string LastReplyText;
// The link layer's last error value: 0, 1200, 1201, 1800, 1802 or 1837. Kept until the next
// write; no call of the façade clears it.
inline int32_t LastCommError = 0;
// The same value under the name other parts of the program use for it.
inline int32_t& LinkLastError = LastCommError;
inline ReceiveResult LastReceiveResult = ReceiveResult::None;

// Start-up: records the line settings and hands the main window's socket control to the TCP/IP
// transport (with a link also its endpoint). -1.
int16_t PrepareComm(int32_t type, ClassGeneralComm& general, ClassComm* link, TcpSocketControl* control);
int16_t InitialiseDevices(int32_t type, ClassGeneralComm& general, ClassComm* link,
                          TcpSocketControl* control);

// Opens the link; mode 1 discards pending input after opening. -1 open, 0 failed (already
// reported to the user) or another link type. The link becomes the current one also when the
// open fails, so that CloseComm closes the right transport.
int16_t OpenComm(ClassComm& link, ClassGeneralComm* general, QWidget* form, QProgressBar* progress,
                 int32_t mode);
// Sends the text (nothing when empty) and collects the reply until the completion rule of the
// flags holds. The reply's length; 0 when the send failed, the user cancelled, or the wait for a
// reply that must complete ran out first (LastReceiveResult tells which).
int32_t SendAndReceive(const std::string& text, int32_t flags);
int16_t SendString(const std::string& text);
// Sends the bytes of a file: the first skipStart skipped, skipEnd left out at the end, or,
// when length > 0, exactly length bytes after the skipped ones. 1318 sent, 1317 cancelled,
// 400 file did not open, 1800 failure during the transfer, 1806 link not open.
int16_t SendFile(const std::string& fileName, int16_t skipStart, int16_t skipEnd, int32_t length);
// Drops whatever was received and not collected. 0.
int16_t ResetReception();
void CloseComm();

// A drain (a collect that ends when nothing more comes) believes a line to be empty once it has
// been quiet this long: bytes already on their way, such as a printer's greeting right after the
// connect, still come in before the drain ends.
inline constexpr std::chrono::milliseconds kNothingMoreComes{20};

// The reply time-out of the transports: the line settings' seconds, or the override.
std::chrono::milliseconds ReplyTimeOut(const ClassGeneralComm* general);
// A time-out that replaces the seconds of the line settings (tests keep their waits short);
// nothing restores the settings' value.
void SetTimeOutOverride(std::optional<std::chrono::milliseconds> timeOut);

} // namespace CommAllDevices2004
