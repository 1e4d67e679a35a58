// The operations where the printer's code reaches its hardware (display, keypad, mechanism,
// relays, address switch, sensors, watchdog). The emulated printer has no hardware, so each
// does nothing or gives the constant its callers build their texts from.
#pragma once

#include "vazi/emulator/vars/EmulatorClock.h"

#include <cstdint>
#include <string>

namespace vazi::emu {

// Status code of a printer that is ready.
constexpr std::int32_t kStatusReady = 6108;
constexpr std::int32_t kStatusConditionA = 6112;
constexpr std::int32_t kStatusConditionB = 1142;
constexpr std::int32_t kFirmwareVersionNumber = 660;
constexpr std::int32_t kDisplayLanguageLetter = 69; // 'E'

void MechanismResetHook();
void DisplayNotify(std::int32_t messageNumber, std::int32_t argument);
void ApplySettingsGroup(std::int32_t group);
std::int32_t MachineSettingCode(std::int32_t code);
// The printer's status code: ready (6108) unless one of the status conditions holds.
void PrinterStatus(std::int32_t& code);
std::int32_t StatusConditionA();
std::int32_t StatusConditionB();
void SetNetworkAddress(std::int32_t number);
// No message is ever waiting: answers false.
bool NextDisplayMessage(bool first);
void DebugText(const std::string& text);
// Called in long drawing and file loops where the printer would feed its watchdog.
void KeepAliveHook();
void CommandBufferResetHook();
void FormatChangedHook();
void ClockTickHook();
void SetRelayOutput(std::int32_t relay, std::int32_t state);
std::int32_t DisplayLanguageLetter(std::int32_t value, std::int32_t& out);
// Answers 1 and leaves out as the caller set it.
std::int32_t ReadCounterGroup(std::int32_t group, std::int32_t item, std::int32_t& out);
std::int32_t FirmwareVersionNumber();
void UnlockCommands();
bool CommandLockMark();
// The entry counts as not refused: 1.
std::int32_t KeypadEntry(std::int32_t valueKind, const std::string& text, std::int32_t (&outs)[6]);
// Nobody confirms: 0.
std::int32_t KeypadConfirm();
void FillText(std::string& text, std::int32_t count, char character);
void NormaliseNumberText(std::string& text);
void DisplayTextFetch(std::int32_t displayTextNumber);
std::int32_t CountInText(const std::string& text, char character);
// The hexadecimal digit character of a value 0 to 15.
char HexDigitCharacter(std::int32_t value);

// Has the daylight-saving rule evaluated for the clock copy and keeps its answer as the next
// switch time. The argument is not used.
void DaylightSwitchRefresh(ClockValue clock);

// Machine state back to its start (the command-lock mark).
void MachineReset();

} // namespace vazi::emu
