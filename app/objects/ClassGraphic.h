// One graphic as a printer object: a graphic file (.VAR, the printer's graphic download command
// as the printer uploads it, followed by the data) or a graphic known by its name in a printer.
#pragma once

#include <cstdint>
#include <string>

class ClassComm;
class ClassGeneralComm;
class QProgressBar;
class QWidget;
class TreeModel;

class ClassGraphic {
  public:
    std::string FullFileName;
    std::string GraphicName;            // the given name cut before its first "."
    std::string GraphicNameWithNoSpace; // GraphicName cut before its first blank
    std::string GraphicTextToEdit;

    // What is sent from the file after the program's own frame start: the header from its
    // third byte, then the data.
    static constexpr int16_t kOffsetStartGraphic = 29;

    void Initialize_All_Graphic(const std::string& pstName, const std::string& pstFullFileName);
    // Reads the header line of the file: the name (characters 5-14) and the number of data
    // bytes (six digits from character 24 when it is a digit, else five from character 25).
    // False when the file cannot be read or the size is not a number.
    bool GetInfoInBinaryFile(std::string& pstName, int32_t& pSize, int16_t& pOffsetStartGraphic) const;
    // Sends the graphic; true only when the whole transfer was done.
    bool SendTheGraphic(int16_t pbWithPortManagement, QWidget* pFormWithStatusBar, QProgressBar* pProgressBar,
                        ClassComm* pcComm, ClassGeneralComm* pcCommGeneral);
    // False when the user said No, nothing was deleted, or the printer's link did not open.
    bool DeleteTheGraphic(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                          ClassComm* pcComm, ClassGeneralComm* pcCommGeneral, QWidget* pFormWithStatusBar);
    bool DeleteAllGraphics(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                           TreeModel* pTree, ClassComm* pcComm, ClassGeneralComm* pcCommGeneral,
                           QWidget* pFormWithStatusBar);
    void DisplayProperties(int16_t pbDirectFromPrinter, ClassComm* pcComm, ClassGeneralComm* pcCommGeneral,
                           QWidget* pFormWithStatusBar);
};
