// Versions and constants. Nothing needs starting when the library loads on Linux (there is
// no socket layer to initialise), so the load itself cannot fail.
#include "vazi/exports/Vazi_TVL.h"

#include <cstring>

namespace {
constexpr char kVersionText[] = "6.01.01";
}

extern "C" {

int32_t GetTheVersionString(char* out) {
    if (!out) return 0;
    std::memcpy(out, kVersionText, sizeof kVersionText);
    return static_cast<int32_t>(sizeof kVersionText - 1);
}

int32_t GetTheVersionDword(void) { return 60101; }
int32_t GetPrinterVersionOLD(void) { return 6204; }
int32_t GetPrinterVersionNEW(void) { return 64209; }

int32_t TVL_CONST_FirstNetworkPrinter_0(void) { return 1; }
int32_t TVL_CONST_LastNetworkPrinter_99(void) { return 99; }
int32_t TVL_CONST_VariableFixedText(void) { return 0; }
int32_t TVL_CONST_VariableUsingLimit(void) { return 1; }
int32_t TVL_CONST_VariableTime24Hour(void) { return 3; }
int32_t TVL_CONST_VariableCounter(void) { return 4; }
int32_t TVL_CONST_VariableDay(void) { return 5; }
int32_t TVL_CONST_VariableYear(void) { return 6; }
int32_t TVL_CONST_VariableMonth(void) { return 7; }
int32_t TVL_CONST_VariableTime12Hour(void) { return 8; }
}
