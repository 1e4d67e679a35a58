#include "vazi/emulator/interp/MachineStubs.h"

#include "vazi/emulator/vars/SystemVariableAccess.h"

namespace vazi::emu {

namespace {
bool commandLock = false;
} // namespace

void MechanismResetHook() {}
void DisplayNotify(std::int32_t, std::int32_t) {}
void ApplySettingsGroup(std::int32_t) {}

std::int32_t MachineSettingCode(std::int32_t) {
    return 1;
}

void PrinterStatus(std::int32_t& code) {
    code = kStatusReady;
    if (StatusConditionA() != 0) code = kStatusConditionA;
    if (StatusConditionB() != 0) code = kStatusConditionB;
}

std::int32_t StatusConditionA() {
    return 0;
}

std::int32_t StatusConditionB() {
    return 0;
}

void SetNetworkAddress(std::int32_t) {}

bool NextDisplayMessage(bool) {
    return false;
}

void DebugText(const std::string&) {}
void KeepAliveHook() {}
void CommandBufferResetHook() {}
void FormatChangedHook() {}
void ClockTickHook() {}
void SetRelayOutput(std::int32_t, std::int32_t) {}

std::int32_t DisplayLanguageLetter(std::int32_t, std::int32_t& out) {
    out = kDisplayLanguageLetter;
    return kDisplayLanguageLetter;
}

std::int32_t ReadCounterGroup(std::int32_t, std::int32_t, std::int32_t&) {
    return 1;
}

std::int32_t FirmwareVersionNumber() {
    return kFirmwareVersionNumber;
}

void UnlockCommands() {
    commandLock = false;
}

bool CommandLockMark() {
    return commandLock;
}

std::int32_t KeypadEntry(std::int32_t, const std::string&, std::int32_t (&)[6]) {
    return 1;
}

std::int32_t KeypadConfirm() {
    return 0;
}

void FillText(std::string&, std::int32_t, char) {}
void NormaliseNumberText(std::string&) {}
void DisplayTextFetch(std::int32_t) {}

std::int32_t CountInText(const std::string&, char) {
    return 1;
}

char HexDigitCharacter(std::int32_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return digits[value & 15];
}

void DaylightSwitchRefresh(ClockValue) {
    // The real-time clock is the clock copy here; the rule moves it, never the printer clock.
    NextSwitchTime = DaylightSavingApply(ClockCopy, SystemVariableText("SYSDSAVE"), 0);
}

void MachineReset() {
    commandLock = false;
}

} // namespace vazi::emu
