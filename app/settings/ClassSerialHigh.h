// The serial endpoint of a printer's link: port number and speed.
#pragma once

#include <cstdint>
#include <string>

class ClassSerialHigh {
public:
    int16_t NumPort = 0;
    int32_t Speed = 0;

    // Walks the speed table: the speed of the index, and the index advanced by one; past the
    // table -1 with the index set to -1.
    static int32_t GetSpeedOneByOne(int16_t& index);

    void SetDefaultValues();
    // A port outside 1..99 becomes 1, a speed outside the table 115200.
    void CheckValues();
    void SaveValues(const std::string& section);
    // False when the section holds no serial endpoint (defaults kept). A stored value that cannot
    // be read keeps its default on its own, so the endpoint still counts as stored.
    bool LoadValues(const std::string& section);
    void CopyAllData(ClassSerialHigh& destination) const;
    // "COM", the port number, ":".
    std::string StringToDisplayCOM() const;
    // Takes the port number from a link text such as "COM12:".
    void ExtractFromStringToDisplay(const std::string& linkText);

    static constexpr const char* kDefaultSection = "ClassSerial";
    static constexpr const char* kKeyNumPort = "ClassSerialNumPort";
    static constexpr const char* kKeySpeed = "ClassSerialSpeed";
};
