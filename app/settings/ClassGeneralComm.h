// The line settings shared by every serial link, and the reply time-out of both transports.
#pragma once

#include <cstdint>
#include <string>

class ClassGeneralComm {
public:
    int16_t iTimeOutInSeconds = 0;
    int32_t DataBits = 0;
    int32_t DataControl = 0; // flow control, kFlow...
    int32_t Parity = 0;      // kParity...
    int32_t StopBit = 0;     // kStopBit...

    static constexpr int32_t kFlowDefault = 1001;
    static constexpr int32_t kFlow1002 = 1002;
    static constexpr int32_t kFlowXonXoff = 1003;
    static constexpr int32_t kFlowRts = 1004;
    static constexpr int32_t kParityEven = 1005;
    static constexpr int32_t kParityOdd = 1006;
    static constexpr int32_t kParityNone = 1007;
    static constexpr int32_t kParityMark = 1008;
    static constexpr int32_t kParitySpace = 1009;
    static constexpr int32_t kStopBitOne = 1010;
    static constexpr int32_t kStopBitOneHalf = 1011;
    static constexpr int32_t kStopBitTwo = 1012;

    int16_t InitialiseDevicesMemory(int16_t timeOutInSeconds);
    // The display text of a line-setting code; the code in decimal for an unknown one.
    static std::string StringToDisplay(int32_t code);
    // Walkers for the settings dialog: the value of the index, index advanced; then -1 (index -1).
    static int32_t GetDataBitsOneByOne(int16_t& index);
    static int32_t GetStopBitsOneByOne(int16_t& index);
    static int32_t GetDataControlOneByOne(int16_t& index);
    static int32_t GetParityOneByOne(int16_t& index);

    void SetDefaultValues();
    void CheckValues();
    void SaveValues(const std::string& section);
    // False when the section holds no line settings (defaults kept).
    bool LoadValues(const std::string& section);

    // Display text back to the code; an unknown text leaves the member unchanged.
    void GetDataControlFromStringToDisplay(const std::string& text);
    void GetParityFromStringToDisplay(const std::string& text);
    void GetStopBitFromStringToDisplay(const std::string& text);

    // Values of the serial device-control block the transport fills.
    uint8_t PrepareDCB_StopBit() const;
    void GetStopBitFromDcb(uint8_t stopBits);
    uint8_t PrepareDCB_Parity() const;
    void GetParityFromDcb(uint8_t parity);
    // Flow-control bits of the flag word's lowest and second byte; other bits are kept.
    void PrepareDCB_FlowControl(uint8_t& lowestByte, uint8_t& secondByte) const;
    void GetFlowControlFromDcb(uint8_t secondByte);

    static constexpr const char* kDefaultSection = "ClassGeneralComm";
    static constexpr const char* kKeyDataControl = "ClassGeneralCommDataControl";
    static constexpr const char* kKeyDataBits = "ClassGeneralCommDataBits";
    static constexpr const char* kKeyParity = "ClassGeneralCommParity";
    static constexpr const char* kKeyStopBit = "ClassGeneralCommStopBit";
    static constexpr const char* kKeySeconds = "ClassGeneralCommSeconds";
};
