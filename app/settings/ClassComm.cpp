/*
 * Keeps a serial and a TCP/IP link side by side, with GlobTypeCommunication saying which one is in
 * use. Copying, setting defaults and saving go through both parts whatever the type, so the
 * settings of the unused link are kept. InitialiseDevicesMemory instead loads just the part asked
 * for, from that part's default section.
 */
#include "app/settings/ClassComm.h"

#include "app/settings/CSettingsStore.h"
#include "platform/CodePage.h"

// Glob_ClientSendComplete is not copied; the destination keeps its own.
void ClassComm::CopyAllData(ClassComm& destination) const {
    destination.GlobTypeCommunication = GlobTypeCommunication;
    cCommSerialPort.CopyAllData(destination.cCommSerialPort);
    cCommTcpIpPort.CopyAllData(destination.cCommTcpIpPort);
}

int16_t ClassComm::InitialiseDevicesMemory(int32_t type) {
    // Serial is set first, so an unknown type ends as serial with neither part loaded.
    GlobTypeCommunication = kTypeSerial;
    Glob_ClientSendComplete = false;
    if (type == kTypeTcpIp) {
        GlobTypeCommunication = kTypeTcpIp;
        cCommTcpIpPort.SetDefaultValues();
        cCommTcpIpPort.LoadValues(ClassTcpIp::kDefaultSection);
    } else if (type == kTypeSerial) {
        cCommSerialPort.SetDefaultValues();
        cCommSerialPort.LoadValues(ClassSerialHigh::kDefaultSection);
    }
    return 0;
}

void ClassComm::SetDefaultValues() {
    cCommSerialPort.SetDefaultValues();
    cCommTcpIpPort.SetDefaultValues();
    GlobTypeCommunication = kTypeSerial;
}

void ClassComm::SaveValues(const std::string& section) {
    // Both parts get the section as it came, even when empty; only the type key below falls back
    // to this class's own section.
    cCommSerialPort.SaveValues(section);
    cCommTcpIpPort.SaveValues(section);
    const std::string s = settingsio::SectionOr(section, kDefaultSection);
    settingsio::SaveNumber(s, kKeyType, GlobTypeCommunication);
}

bool ClassComm::LoadValues(const std::string& section) {
    bool stored = cCommSerialPort.LoadValues(section);
    // When the serial part is not stored, the TCP/IP part is not read and keeps its values, yet
    // the type is still loaded.
    if (stored) stored = cCommTcpIpPort.LoadValues(section);
    const std::string s = settingsio::SectionOr(section, kDefaultSection);
    // An unknown stored type is kept as it is: that printer is then simply not reachable.
    settingsio::Load(s, kKeyType, GlobTypeCommunication);
    return stored;
}

std::string ClassComm::StringToDisplay() {
    if (GlobTypeCommunication == kTypeTcpIp) return cCommTcpIpPort.StringToDisplay();
    if (GlobTypeCommunication == kTypeSerial) return cCommSerialPort.StringToDisplayCOM();
    // An unknown type, which a load can leave in place, shows as an empty text.
    return {};
}

void ClassComm::AffectConnection(const std::string& linkText) {
    if (linkText.empty()) return;
    // Upper case makes "com3" count as serial too; a text without "COM" is taken as TCP/IP.
    if (platform::toUpper(linkText).find("COM") != std::string::npos) {
        GlobTypeCommunication = kTypeSerial;
        cCommSerialPort.ExtractFromStringToDisplay(linkText);
    } else {
        GlobTypeCommunication = kTypeTcpIp;
        cCommTcpIpPort.ExtractFromStringToDisplay(linkText);
        cCommTcpIpPort.GetTcpIpName();
    }
}
