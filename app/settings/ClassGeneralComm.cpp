/*
 * Holds the line settings as codes from 1001 to 1012 and translates them to display texts, to
 * stored numbers and to the fields of a Windows DCB. The settings dialog walks the tables for its
 * choices and turns a picked text back into a code; loading starts from defaults, reads the stored
 * values and then repairs them. The DCB methods work in both directions, PrepareDCB_ outward and
 * the FromDcb ones inward, and send a value they do not know to a default. Data bits are the
 * exception: a plain number from 4 to 8, with no code.
 */
#include "app/settings/ClassGeneralComm.h"

#include "app/core/AllTexts.h"
#include "app/settings/CSettingsStore.h"
#include "app/settings/OneByOne.h"
#include "platform/CodePage.h"

#include <array>

namespace {

constexpr std::array<int32_t, 5> kDataBits = {4, 5, 6, 7, 8};
constexpr std::array<int32_t, 3> kStopBits = {1010, 1011, 1012};
constexpr std::array<int32_t, 4> kDataControls = {1002, 1003, 1004, 1001}; // the default last
constexpr std::array<int32_t, 5> kParities = {1005, 1006, 1007, 1008, 1009};

// DCB flag-word bits, as values within their byte.
constexpr uint8_t kOutxDsrFlow = 8;   // bit 3, lowest byte
constexpr uint8_t kOutX = 1;          // bit 8
constexpr uint8_t kInX = 2;           // bit 9
// Upper bit of the two-bit RTS control field; bit 12, the lower one, is not touched here.
constexpr uint8_t kRtsControlHi = 32; // bit 13
constexpr uint8_t kAbortOnError = 64; // bit 14

} // namespace

// Sets the time-out alone and leaves the line settings as they are; the result is 0 in every case.
int16_t ClassGeneralComm::InitialiseDevicesMemory(int16_t timeOutInSeconds) {
    iTimeOutInSeconds = timeOutInSeconds;
    return 0;
}

// Codes 1004 and 1007 share text 2233, so a text can be turned back only by a method that knows
// which setting it belongs to.
std::string ClassGeneralComm::StringToDisplay(int32_t code) {
    switch (code) {
    case 1001: return AllTexts::GetText(2238);
    case 1002: return AllTexts::GetText(2231);
    case 1003: return AllTexts::GetText(2232);
    case 1004: return AllTexts::GetText(2233);
    case 1005: return AllTexts::GetText(2234);
    case 1006: return AllTexts::GetText(2235);
    case 1007: return AllTexts::GetText(2233);
    case 1008: return AllTexts::GetText(2236);
    case 1009: return AllTexts::GetText(2237);
    case 1010: return "1";
    // GetStopBitFromStringToDisplay compares with this same comma form, so both must change
    // together.
    case 1011: return "1,5";
    case 1012: return "2";
    default: return platform::toDecimal(code);
    }
}

int32_t ClassGeneralComm::GetDataBitsOneByOne(int16_t& index) { return WalkOneByOne(kDataBits, index); }
int32_t ClassGeneralComm::GetStopBitsOneByOne(int16_t& index) { return WalkOneByOne(kStopBits, index); }
int32_t ClassGeneralComm::GetDataControlOneByOne(int16_t& index) { return WalkOneByOne(kDataControls, index); }
int32_t ClassGeneralComm::GetParityOneByOne(int16_t& index) { return WalkOneByOne(kParities, index); }

void ClassGeneralComm::SetDefaultValues() {
    int16_t index = 5;
    DataBits = GetDataBitsOneByOne(index);
    DataControl = kFlowDefault;
    Parity = kParityNone;
    StopBit = kStopBitOne;
    iTimeOutInSeconds = 8;
}

void ClassGeneralComm::CheckValues() {
    if (DataBits < 4 || DataBits > 8) DataBits = 8;
    // A code is valid when it has a display text of its own, which every code 1001..1012 has,
    // whichever of the three settings it belongs to.
    const auto known = [](int32_t code) { return code >= 1001 && code <= 1012; };
    if (!known(DataControl)) DataControl = kFlow1002;
    if (!known(Parity)) Parity = kParityNone;
    if (!known(StopBit)) StopBit = kStopBitOne;
}

void ClassGeneralComm::SaveValues(const std::string& section) {
    const std::string s = settingsio::SectionOr(section, kDefaultSection);
    settingsio::SaveNumber(s, kKeyDataControl, DataControl);
    settingsio::SaveNumber(s, kKeyDataBits, DataBits);
    settingsio::SaveNumber(s, kKeyParity, Parity);
    settingsio::SaveNumber(s, kKeyStopBit, StopBit);
    settingsio::SaveNumber(s, kKeySeconds, iTimeOutInSeconds);
}

bool ClassGeneralComm::LoadValues(const std::string& section) {
    // Defaults first, so that they stand when the section turns out to hold nothing.
    SetDefaultValues();
    const std::string s = settingsio::SectionOr(section, kDefaultSection);
    // The flow-control key stands for the whole set: without it the other four are not read.
    if (!settingsio::IsStored(s, kKeyDataControl)) return false;
    settingsio::Load(s, kKeyDataControl, DataControl);
    settingsio::Load(s, kKeyDataBits, DataBits);
    settingsio::Load(s, kKeyParity, Parity);
    settingsio::Load(s, kKeyStopBit, StopBit);
    settingsio::Load(s, kKeySeconds, iTimeOutInSeconds);
    // Runs after all the loads, because a stored number can lie outside the known codes; the
    // time-out is not checked.
    CheckValues();
    return true;
}

void ClassGeneralComm::GetDataControlFromStringToDisplay(const std::string& text) {
    if (text == AllTexts::GetText(2231)) DataControl = 1002;
    else if (text == AllTexts::GetText(2238)) DataControl = 1001;
    else if (text == AllTexts::GetText(2232)) DataControl = 1003;
}

void ClassGeneralComm::GetParityFromStringToDisplay(const std::string& text) {
    if (text == AllTexts::GetText(2233)) Parity = 1007;
    else if (text == AllTexts::GetText(2234)) Parity = 1005;
    else if (text == AllTexts::GetText(2235)) Parity = 1006;
    else if (text == AllTexts::GetText(2236)) Parity = 1008;
    else if (text == AllTexts::GetText(2237)) Parity = 1009;
}

void ClassGeneralComm::GetStopBitFromStringToDisplay(const std::string& text) {
    if (text == "1") StopBit = 1010;
    else if (text == "1,5") StopBit = 1011;
    else if (text == "2") StopBit = 1012;
}

// 1011 gives 1 and 1012 gives 2; code 1010 and any unknown code give 0, the DCB value for one stop
// bit.
uint8_t ClassGeneralComm::PrepareDCB_StopBit() const {
    switch (StopBit) {
    case kStopBitOneHalf: return 1;
    case kStopBitTwo: return 2;
    default: return 0;
    }
}

void ClassGeneralComm::GetStopBitFromDcb(uint8_t stopBits) {
    StopBit = stopBits == 1 ? kStopBitOneHalf : stopBits == 2 ? kStopBitTwo : kStopBitOne;
}

// The DCB numbers do not follow the order of the codes: even, 1005, is 2 and odd, 1006, is 1, so
// each is mapped by hand.
uint8_t ClassGeneralComm::PrepareDCB_Parity() const {
    switch (Parity) {
    case kParityEven: return 2;
    case kParityOdd: return 1;
    case kParityMark: return 3;
    case kParitySpace: return 4;
    default: return 0;
    }
}

void ClassGeneralComm::GetParityFromDcb(uint8_t parity) {
    switch (parity) {
    case 2: Parity = kParityEven; break;
    case 1: Parity = kParityOdd; break;
    case 3: Parity = kParityMark; break;
    case 4: Parity = kParitySpace; break;
    default: Parity = kParityNone; break;
    }
}

void ClassGeneralComm::PrepareDCB_FlowControl(uint8_t& lowestByte, uint8_t& secondByte) const {
    // The bits of all modes are cleared first, so that none from an earlier mode survives. With
    // secondByte 80, clearing leaves 16 and the Xon/Xoff mode then makes it 51.
    lowestByte = static_cast<uint8_t>(lowestByte & ~kOutxDsrFlow);
    secondByte = static_cast<uint8_t>(secondByte & ~(kOutX | kInX | kRtsControlHi | kAbortOnError));
    if (DataControl == kFlowXonXoff) {
        secondByte = static_cast<uint8_t>(secondByte | kOutX | kInX | kRtsControlHi);
    } else if (DataControl == kFlowRts) {
        secondByte = static_cast<uint8_t>(secondByte | kRtsControlHi);
    } else {
        // kFlowDefault, kFlow1002 and unknown codes all end here.
        lowestByte = static_cast<uint8_t>(lowestByte | kOutxDsrFlow);
        secondByte = static_cast<uint8_t>(secondByte | kAbortOnError);
    }
}

void ClassGeneralComm::GetFlowControlFromDcb(uint8_t secondByte) {
    DataControl = (secondByte & kRtsControlHi) ? kFlowRts : kFlowDefault;
}
