// The emulated printer's display operations on its system variables: the users and their
// codes, relay and two-state texts, the daylight-saving rule, the status and user lines, the
// selected format name and the display's one-value editor. Nothing in the preview calls them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vazi::emu {

// True when format holds exactly one conversion, of one of kinds (flags, width and precision
// allowed; with allowLong also the 'l' length), so printing one value with it is safe.
bool FormatHasOneConversion(const std::string& format, std::string_view kinds, bool allowLong);

// User n (0 to 9): 1 when the entry reads. User 0 has only a code.
int UserEntry(int n, int& enabled, std::string& name, std::string& code);
// 0 for n above 9.
int UserEntryStore(int n, int enabled, const std::string& name, const std::string& code);
int UserEnabled(int n);
// An empty code never matches, so a user without a code cannot unlock anything.
int UserCodeCheck(const std::string& code, int n);
int SupervisorUnlock(const std::string& code);

// The mode shown (mode -1: the relay's current one) and its display text printed into out.
int RelayModeText(int relay, int mode, const std::string& format, std::string& out);
void TwoStateText(char& state, const std::string& format, std::string& out);
void TwoStateOverride(char character);

void DaylightSavingStore(int startDay, int startMonth, int endDay, int endMonth, char sign);
std::string DaylightSavingStartText();
std::string DaylightSavingEndText();
// '+' or '-'; nothing (0) when the rule has no direction digit.
char DaylightSavingDirection();

std::string DisplayDateTimeText(int flags);
std::string DisplayStatusLine(int line);
std::string DisplayUserLine(int n);

std::int32_t ScaledMachineNumber();
int AutoPrintCheck(const std::string& text);
int OnlineStateSet(int state);
bool OnlineState();
bool CounterSavePending();
// Raised when a format is selected; cleared once the counts were saved.
void CounterSavePendingSet(bool pending);
// Empty when no name or only blanks is selected.
std::string SelectedFormatName();
void SelectFormatName(const std::string& name);
std::int32_t LanguageLetterGet(std::int32_t selector, std::int32_t& letter);

// One step of the display's value editor; 1 when the result lies within the limits.
int ValueEditStep(std::string& text, std::int32_t low, std::int32_t high, const std::string& format,
                  std::uint32_t kindFlags, int step);

// The online, pending and two-state override flags back to their start.
void DisplayOperationsReset();

} // namespace vazi::emu
