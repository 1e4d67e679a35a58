// The program's waits (on a steady clock, yielding to the event loop) and today's date texts.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace TimeModule {

// Lets the windows, the socket events and the waiting window's cancel button run: whatever is
// pending is served, and the call returns without waiting.
void Yield();
// The same, and when nothing is pending it waits until something comes (a socket event, a timer,
// the user's input) or `most` has passed, leaving the processor to others meanwhile.
void YieldOrWait(std::chrono::milliseconds most);
// How many of the waits above are running inside each other right now: 0 in the event loop's
// own dispatch, 1 in a handler that runs while some action waits, and so on. An action that
// talks to a printer uses it to tell its own code from a handler that runs during one of its
// waits.
int YieldDepth();

// The pace of a loop that waits for something to come (a reply, a send-complete, a connection).
// While things keep coming each pass only yields, so what is ready is taken at once; once the
// loop has gone a few milliseconds without progress, each pass may also wait, the longer the
// quieter the loop has been (at most kLongestPass). An event ends such a wait at once.
class IdleWait {
  public:
    static constexpr std::chrono::milliseconds kBusySpan{2};
    static constexpr std::chrono::milliseconds kLongestPass{10};

    IdleWait();
    // Something came: the loop runs at full pace again.
    void Progress();
    // One pass of the loop: Yield, or YieldOrWait(Allowance()).
    void Pass();
    // How long the next pass may wait: zero while the loop is busy. Loops that wait on something
    // the event loop does not see (a serial line) wait on it for this long themselves.
    std::chrono::milliseconds Allowance() const;
    // True once the loop has gone `span` without progress.
    bool QuietFor(std::chrono::milliseconds span) const;

  private:
    std::chrono::steady_clock::time_point lastProgress_;
};

// Returns once more than `seconds` have passed; the windows stay responsive meanwhile.
void WaitSeconds(double seconds);
// Tests: while a recorder is set, every WaitSeconds hands it the seconds and returns at once.
// Returns the recorder that was set before.
using WaitRecorder = std::function<void(double seconds)>;
WaitRecorder SetWaitRecorder(WaitRecorder recorder);
// The same with the hourglass on `window` unless keepPointer.
void WaitWithHourglass(double seconds, bool keepPointer, QWidget* window);

// Day, month, year of a date "dd mm yyyy" / "dd/mm/yyyy" / "dd.mm.yyyy"; true.
bool SplitDate(const std::string& date, int16_t& day, int16_t& month, int16_t& year);
// Now as "d mmm yyyy, hh:mm" (English month abbreviations).
std::string GetNowLongText();
// Today as "dd mm yyyy".
std::string GetNowShortText();

} // namespace TimeModule
