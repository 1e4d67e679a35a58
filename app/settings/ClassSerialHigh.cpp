#include "app/settings/ClassSerialHigh.h"

#include "app/settings/CSettingsStore.h"
#include "app/settings/OneByOne.h"
#include "platform/CodePage.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<int32_t, 11> kSpeeds = {4800,   9600,   19200,  38400,  57600, 115200,
                                             128000, 230400, 256000, 460800, 921600};
constexpr int16_t kDefaultSpeedIndex = 6;

} // namespace

int32_t ClassSerialHigh::GetSpeedOneByOne(int16_t& index) { return WalkOneByOne(kSpeeds, index); }

void ClassSerialHigh::SetDefaultValues() {
    NumPort = 2;
    int16_t index = kDefaultSpeedIndex;
    Speed = GetSpeedOneByOne(index);
}

void ClassSerialHigh::CheckValues() {
    if (NumPort <= 0 || NumPort >= 100) NumPort = 1;
    bool known = false;
    for (int32_t s : kSpeeds) known = known || s == Speed;
    if (!known) Speed = 115200;
}

void ClassSerialHigh::SaveValues(const std::string& section) {
    const std::string s = settingsio::SectionOr(section, kDefaultSection);
    settingsio::SaveNumber(s, kKeyNumPort, NumPort);
    settingsio::SaveNumber(s, kKeySpeed, Speed);
}

bool ClassSerialHigh::LoadValues(const std::string& section) {
    SetDefaultValues();
    const std::string s = settingsio::SectionOr(section, kDefaultSection);
    if (!settingsio::IsStored(s, kKeyNumPort)) return false;
    // Each value on its own: a corrupt speed keeps its default and the port is still read.
    settingsio::Load(s, kKeyNumPort, NumPort);
    settingsio::Load(s, kKeySpeed, Speed);
    CheckValues();
    return true;
}

void ClassSerialHigh::CopyAllData(ClassSerialHigh& destination) const {
    destination.NumPort = NumPort;
    destination.Speed = Speed;
}

std::string ClassSerialHigh::StringToDisplayCOM() const { return "COM" + platform::toDecimal(NumPort) + ":"; }

void ClassSerialHigh::ExtractFromStringToDisplay(const std::string& linkText) {
    // The number is looked for after "COM" in capitals only; the link type test elsewhere
    // ignores case, so "com3" keeps the port it had.
    const auto com = linkText.find("COM");
    if (com == std::string::npos) return;
    std::string field = linkText.substr(com + 3);
    const auto colon = field.find(':');
    if (colon != std::string::npos) field.resize(colon);
    const long long port = platform::leadingInteger(platform::trim(field));
    if (port < INT16_MIN || port > INT16_MAX) return; // does not fit: the port stays
    NumPort = static_cast<int16_t>(port);
}
