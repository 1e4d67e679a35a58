// The handlers of the variable kinds that follow the clock or count prints.
#pragma once

#include "vazi/emulator/vars/Variables.h"

namespace vazi::emu {

void TimeHandler(VarRecord& record, int mode, std::string_view definition);
void DateHandler(VarRecord& record, int mode, std::string_view definition);
void CounterHandler(VarRecord& record, int mode, std::string_view definition);
void ShiftHandler(VarRecord& record, int mode, std::string_view definition);
// Week number of a day of year (counted with 29 February in years divisible by 4).
int WeekNumber(int year, int dayOfYear);

} // namespace vazi::emu
