// The one error reporter of the main program and the pending-failure record.
//
// A procedure that traps a failure records it (Trap / TrapErrno / TrapException); right after,
// ReportError either shows it in the program's own message box or, with the title "32000",
// throws it away silently. A FailureScope clears the record when the trapping procedure ends,
// so a failure never outlives it.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace ErrorMng {

struct PendingFailure {
    int32_t number = 0; // 0 = nothing pending
    std::string description;
};

// Failure numbers the program sets itself.
inline constexpr int32_t kFailureGeneral = 5;
inline constexpr int32_t kFailureFile = 75;
inline constexpr int32_t kFailureLibraryMissing = 48;
inline constexpr int32_t kFailureExportMissing = 453;

void Trap(int32_t number, std::string description);
// A failing system call: its errno and the system's text for it.
void TrapErrno(int err);
void TrapException(const std::exception& e);
bool IsFailurePending();
const PendingFailure& Pending();
void ClearPendingFailure();

// The trap of one procedure: a failure recorded inside the scope ends with it, and a failure
// its caller had pending is neither seen nor lost by the procedure.
class FailureScope {
public:
    FailureScope();
    ~FailureScope();
    FailureScope(const FailureScope&) = delete;
    FailureScope& operator=(const FailureScope&) = delete;

private:
    PendingFailure callers_;
};

// title / message: text numbers as decimal texts ("309"); message may be empty.
// Returns 0 when no failure was pending (nothing shown), else -1 (cleared, shown unless the
// title's number is 32000).
int16_t ReportError(std::string_view title, std::string_view context, std::string_view message);

// The text of a result code; a code of 0 is first replaced (in the caller's variable) by the
// link layer's last error.
std::string GetCommErrorText(int32_t& code);
void ReportCommError(int32_t code, std::string_view context, std::string_view extra);

// A plain message in the program's own box; returns when the user closed it.
void ShowRemarkMessage(std::string_view title, std::string_view body);

// The link layer registers where its last error value is read (CommAllDevices2004.LastCommError).
void SetLastCommErrorSource(std::function<int32_t()> source);
int32_t LastCommError();

} // namespace ErrorMng
