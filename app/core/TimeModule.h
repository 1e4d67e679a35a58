// The program's waits (on a steady clock, yielding to the event loop) and today's date texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace TimeModule {

// Lets the windows, the socket events and the waiting window's cancel button run.
void Yield();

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
