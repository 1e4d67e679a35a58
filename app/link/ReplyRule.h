// When a printer's reply is complete. A reply carries no length: the link layer collects the
// pieces as they arrive and asks this rule after each one; the caller of a request chooses the
// rule by a small set of flags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace TVL_Serie2 {

// Completion flags (one byte; the bits joined by OR).
inline constexpr int32_t kReplyUntilOk = 0;          // "OK" LF anywhere: every request of the program
inline constexpr int32_t kReplyUntilDoneOrReady = 1; // ESC "DONE" or ESC "READY" anywhere
inline constexpr int32_t kReplyAtOnce = 2;           // complete at the first check
inline constexpr int32_t kReplyWhenEmpty = 8;        // complete while nothing has arrived
inline constexpr int32_t kReplyDrain =
    kReplyUntilDoneOrReady | kReplyWhenEmpty; // pending input after an open
// Uploads of one graphic or one font carry binary data in which "OK" LF may stand: their reply is
// complete only when the header line, the number of data bytes it declares and then "OK" LF
// have arrived. A reply whose first line is no such header (the printer answered something
// else) ends on "OK" LF as under kReplyUntilOk.
inline constexpr int32_t kReplyGraphicUpload = 16;
inline constexpr int32_t kReplyFontUpload = 32;

std::string ReplyEndDone();   // ESC "DONE"
std::string ReplyEndReady();  // ESC "READY"
std::string ReplyEndOk();     // "OK" LF
std::string GetReplyOkText(); // "OK" LF, for the object layer that strips or appends it

bool IsReplyComplete(std::string_view reply, int32_t flags);

// Whether a wait that ran out of time before the rule held ended normally: only for a wait that
// may end on an empty reply (the drain of pending input); for every other the reply is
// incomplete and the request failed.
inline bool TimeOutEndsNormally(int32_t flags) {
    return (flags & kReplyWhenEmpty) != 0;
}

} // namespace TVL_Serie2
