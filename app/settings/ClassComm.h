// The link of one printer: its type and its two endpoints, shown as one link text
// ("COM2:" for a serial link, "9100:10.11.12.13" for a TCP/IP link).
#pragma once

#include "app/settings/ClassSerialHigh.h"
#include "app/settings/ClassTcpIp.h"

#include <cstdint>
#include <string>

class ClassComm {
public:
    static constexpr int32_t kTypeTcpIp = 1000;
    static constexpr int32_t kTypeSerial = 1001;

    // Any type other than the two above makes every link call do nothing.
    int32_t GlobTypeCommunication = 0;
    ClassSerialHigh cCommSerialPort;
    ClassTcpIp cCommTcpIpPort;
    bool Glob_ClientSendComplete = false;

    void CopyAllData(ClassComm& destination) const;
    int16_t InitialiseDevicesMemory(int32_t type);
    void SetDefaultValues();
    void SaveValues(const std::string& section);
    // True when both endpoints were stored; the link type is read in every case.
    bool LoadValues(const std::string& section);
    // The link text; empty for an unknown link type.
    std::string StringToDisplay();
    // Sets the type and the endpoint from a link text; an empty text changes nothing.
    void AffectConnection(const std::string& linkText);

    static constexpr const char* kDefaultSection = "ClassComm";
    static constexpr const char* kKeyType = "GlobTypeCommunication";
};
