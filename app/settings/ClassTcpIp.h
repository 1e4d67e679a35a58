// The TCP/IP endpoint of a printer's link: port and dotted address, shown as "port:address".
#pragma once

#include <cstdint>
#include <string>

class TcpSocketControl;

class ClassTcpIp {
public:
    std::string Name;          // the link text, rebuilt by GetTcpIpName
    int32_t NumPortClient = 0; // the printer's TCP port
    std::string Adress;        // the printer's address as dotted text
    // Working copy of the four address numbers for the address dialog; a load leaves them alone.
    int16_t AdressA = 0;
    int16_t AdressB = 0;
    int16_t AdressC = 0;
    int16_t AdressD = 0;

    void CopyAllData(ClassTcpIp& destination) const;
    void SetValues(int32_t port, const std::string& address);
    void SetValuesWithAdDetails(int32_t port, int16_t a, int16_t b, int16_t c, int16_t d);
    void SetDefaultValues();
    void GetTcpIpName();
    std::string StringToDisplay();
    static std::string StringTitle() { return "TcpIp"; }
    void ExtractFromStringToDisplay(const std::string& linkText);
    void GetTcpIpAdressDetails(int16_t& a, int16_t& b, int16_t& c, int16_t& d) const;
    void SetTcpIpAdressFromDetails(int16_t a, int16_t b, int16_t c, int16_t d);
    void SaveValues(const std::string& section);
    // False when the section holds no TCP/IP endpoint (defaults kept).
    bool LoadValues(const std::string& section);
    void Extract_Port_Ad1Ad2Ad3Ad4(const std::string& linkText);
    void Set_Port_Ad1_Ad2_Ad3_Ad4(const std::string& port, const std::string& a, const std::string& b,
                                  const std::string& c, const std::string& d);
    void Build_FullAdress();
    void Build_AdressA_B_C_D();
    std::string Build_FullPort_Adress();
    // Points the socket control at this endpoint; a refusal is reported (title 1800) and
    // answers false.
    bool PrepareTcpIpWinsock(TcpSocketControl& control) const;

    static constexpr const char* kDefaultSection = "ClassTcpIp";
    static constexpr const char* kKeyAdress = "ClassTcpIpAdress";
    static constexpr const char* kKeyNumPortClient = "ClassTcpIpNumPortClient";
    static constexpr const char* kKeyName = "ClassTcpIpName";
};
