// One firmware file of the library (.HEX): sent to a printer byte for byte, in an automatic
// mode that first puts the printer into its load mode or in a manual one; its version and type
// are read from the file name alone.
#pragma once

#include <cstdint>
#include <string>

class ClassComm;
class ClassGeneralComm;
class QProgressBar;
class QWidget;

class ClassFirmware {
  public:
    std::string gstFullFileName;
    std::string gstFirmwareName;

    void Initialize_All_Firmware(const std::string& pstFirmwareName, const std::string& pstDirectoryFirmware);
    // True once the transfer was tried over an open link, whatever it reported (the transfer
    // shows its own boxes); false when the user declined or the link did not open.
    bool SendAFirmware(int16_t pbAutomatic, QWidget* pFormWithStatusBar, QProgressBar* pProgressBar,
                       ClassComm* pcComm, ClassGeneralComm* pcCommGeneral);
    // The version numbers and the type text of a firmware file name.
    static void TryToGetVersionNumber(const std::string& pstFirmwareNumber, int32_t& plNum01, int32_t& plNum02,
                                      int32_t& plNum03, std::string& pstFirmwareType);
    // The version text shown in the properties box (each number with the blank that stands
    // before a number that is not negative).
    static std::string VersionText(const std::string& pstFirmwareName);
    void DisplayProperties();
};
