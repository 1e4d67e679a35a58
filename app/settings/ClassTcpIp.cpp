/*
 * Keeps a TCP/IP endpoint in three forms: the port with the address text, the four address
 * numbers, and Name, which joins port and address text with a colon. No form follows another by
 * itself: Build_FullAdress goes from the numbers to the text, Build_AdressA_B_C_D from the text to
 * the numbers, and GetTcpIpName renews Name. After a change to the numbers, the address text has
 * to be built before Name. PrepareTcpIpWinsock hands the port and the address text to the socket
 * control.
 */
#include "app/settings/ClassTcpIp.h"

#include "app/core/ErrorMng.h"
#include "app/core/TcpSocketControl.h"
#include "app/settings/CSettingsStore.h"
#include "app/settings/CaptionsNumber.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <limits>

namespace {

// A typed number rounded into the member; a number that does not fit leaves the member as it was.
template <class Int> void SetRounded(Int& member, const std::string& text) {
    // Two limits in turn: first 32 bits, then the range of the member. 70000 fits the port but not
    // a 16-bit address number, which then keeps its value.
    const auto v = captionsnumber::RoundToWhole(captionsnumber::LeadingNumber(text), INT32_MIN, INT32_MAX);
    if (v && *v >= std::numeric_limits<Int>::min() && *v <= std::numeric_limits<Int>::max())
        member = static_cast<Int>(*v);
}

} // namespace

void ClassTcpIp::CopyAllData(ClassTcpIp& destination) const {
    destination.Adress = Adress;
    destination.AdressA = AdressA;
    destination.AdressB = AdressB;
    destination.AdressC = AdressC;
    destination.AdressD = AdressD;
    destination.Name = Name;
    destination.NumPortClient = NumPortClient;
}

void ClassTcpIp::SetValues(int32_t port, const std::string& address) {
    NumPortClient = port;
    Adress = address;
    GetTcpIpName();
    Build_AdressA_B_C_D();
}

void ClassTcpIp::SetValuesWithAdDetails(int32_t port, int16_t a, int16_t b, int16_t c, int16_t d) {
    NumPortClient = port;
    SetTcpIpAdressFromDetails(a, b, c, d);
    GetTcpIpName();
}

void ClassTcpIp::SetDefaultValues() {
    NumPortClient = 9100;
    AdressA = 10;
    AdressB = 11;
    AdressC = 12;
    AdressD = 13;
    Build_FullAdress();
    GetTcpIpName();
}

void ClassTcpIp::GetTcpIpName() { Name = platform::toDecimal(NumPortClient) + ":" + Adress; }

std::string ClassTcpIp::StringToDisplay() {
    GetTcpIpName();
    return Name;
}

void ClassTcpIp::ExtractFromStringToDisplay(const std::string& linkText) {
    const auto colon = linkText.find(':');
    SetRounded(NumPortClient, colon == std::string::npos ? linkText : linkText.substr(0, colon));
    Adress = colon == std::string::npos ? linkText : linkText.substr(colon + 1);
}

void ClassTcpIp::GetTcpIpAdressDetails(int16_t& a, int16_t& b, int16_t& c, int16_t& d) const {
    a = AdressA;
    b = AdressB;
    c = AdressC;
    d = AdressD;
}

void ClassTcpIp::SetTcpIpAdressFromDetails(int16_t a, int16_t b, int16_t c, int16_t d) {
    AdressA = a;
    AdressB = b;
    AdressC = c;
    AdressD = d;
    Build_FullAdress();
}

void ClassTcpIp::SaveValues(const std::string& section) {
    const std::string s = settingsio::SectionOr(section, kDefaultSection);
    settingsio::Save(s, kKeyAdress, Adress);
    settingsio::SaveNumber(s, kKeyNumPortClient, NumPortClient);
    settingsio::Save(s, kKeyName, Name);
}

bool ClassTcpIp::LoadValues(const std::string& section) {
    SetDefaultValues();
    const std::string s = settingsio::SectionOr(section, kDefaultSection);
    if (!settingsio::IsStored(s, kKeyAdress)) return false;
    settingsio::Load(s, kKeyAdress, Adress);
    settingsio::Load(s, kKeyNumPortClient, NumPortClient);
    settingsio::Load(s, kKeyName, Name);
    return true;
}

void ClassTcpIp::Extract_Port_Ad1Ad2Ad3Ad4(const std::string& linkText) {
    const auto colon = linkText.find(':');
    if (colon == std::string::npos) return;
    // Read into a local first: a text with no usable port leaves 0, and the method ends before any
    // member changes.
    int32_t port = 0;
    SetRounded(port, linkText.substr(0, colon));
    if (port <= 0) return;
    NumPortClient = port;
    // The fields up to the next ".", three times, then the rest; the first missing field stops
    // the parse and the numbers after it stay as they were.
    std::string rest = linkText.substr(colon + 1);
    int16_t* parts[] = {&AdressA, &AdressB, &AdressC};
    // With 10.11 after the colon, the first turn sets AdressA to 10, the second finds no dot and
    // returns; AdressB stays.
    for (int16_t* part : parts) {
        const auto dot = rest.find('.');
        if (dot == std::string::npos) return;
        SetRounded(*part, rest.substr(0, dot));
        rest = rest.substr(dot + 1);
    }
    if (rest.empty()) return;
    SetRounded(AdressD, rest);
}

void ClassTcpIp::Set_Port_Ad1_Ad2_Ad3_Ad4(const std::string& port, const std::string& a, const std::string& b,
                                          const std::string& c, const std::string& d) {
    // Each field stands alone: one that does not fit keeps its old number and the others are still
    // taken.
    SetRounded(NumPortClient, port);
    SetRounded(AdressA, a);
    SetRounded(AdressB, b);
    SetRounded(AdressC, c);
    SetRounded(AdressD, d);
    Build_FullAdress();
}

void ClassTcpIp::Build_FullAdress() {
    Adress = platform::toDecimal(AdressA) + "." + platform::toDecimal(AdressB) + "." + platform::toDecimal(AdressC) +
             "." + platform::toDecimal(AdressD);
}

void ClassTcpIp::Build_AdressA_B_C_D() {
    // The parser expects port and address in one text, so Name is renewed to carry Adress to it.
    // With a port of 0 or less the parser returns early and the numbers stay.
    GetTcpIpName();
    Extract_Port_Ad1Ad2Ad3Ad4(Name);
}

std::string ClassTcpIp::Build_FullPort_Adress() {
    // Overwrites Adress from the four numbers, whereas StringToDisplay shows Adress as it stands.
    Build_FullAdress();
    return platform::toDecimal(NumPortClient) + ":" + Adress;
}

bool ClassTcpIp::PrepareTcpIpWinsock(TcpSocketControl& control) const {
    ErrorMng::FailureScope scope;
    try {
        control.SetRemotePort(NumPortClient);
        control.SetRemoteHost(Adress);
        return true;
    } catch (const std::exception& e) {
        // Trapped first, because the report quotes the number of the pending error.
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("1800", platform::toDecimal(ErrorMng::Pending().number), "");
        return false;
    }
}
