// One font as a printer object: a raw font file of the library (TrueType .TTF or soft font
// .SFP), a font as a printer uploads it (a printer image's .TTF_SFP, or any file that begins
// with the font-load frame), or a font known by its name in a printer.
#pragma once

#include <cstdint>
#include <string>

class ClassComm;
class ClassGeneralComm;
class QProgressBar;
class QWidget;
class TreeModel;

class ClassFont {
  public:
    std::string FullFileName;
    std::string FontHeitghOn2;       // two digits; 00 for an outline font
    std::string FontNameOn10;        // the printer identifier, 10 characters
    std::string FontNameWithNoSpace; // FontNameOn10 without its trailing blanks
    std::string FontLengthOn6;       // the file's length, at least 6 digits

    // The largest font the six-digit length field of the download header can declare.
    static constexpr int64_t kLargestFont = 999999;

    void Initialize_All_Font(const std::string& pFontFileName, const std::string& pDirectoryFont,
                             const std::string& pstFullFileName, int16_t pbDirectFromPrinter);
    void InitFontFromFullFileName(const std::string& name, const std::string& fullFileName);
    void SplitFontFileName(const std::string& name);
    void GetHeightFromFontName();

    // Kinds by the path, upper-cased, anywhere in it.
    bool IsItATTF() const;
    bool IsItASFP() const;
    bool IsItAGeneralFontTTF_SFP() const;
    // A font as the printer uploads it: by its path, or because the file begins with the
    // font-load frame whatever its name.
    bool IsAPreparedFile() const;

    // The download header of a raw font: ESC "0A", identifier, height, length, [CR] LF, ESC.
    std::string GetCommandSendAFont_ESC_A_NN_HH_LL_ESC(int16_t pbWithoutCR);

    // What goes to the printer for a prepared file.
    struct PreparedHeader {
        enum class Outcome { Ready, Unreadable, LineTooLong, Incomplete } outcome = Outcome::Unreadable;
        std::string header;       // ESC "0A", name, height and length of the file's first line, LF
        int16_t firstLineLength = 0;
        int32_t dataLength = 0;   // the declared length; ESC and that many bytes follow the line
    };
    PreparedHeader ReadPreparedHeader() const;
    // The header line of a prepared file (empty when it cannot be used); piLengthToIgnore gets
    // the length of the file's first line.
    std::string GetLineWithFontNameInBinaryFile(int16_t& piLengthToIgnore, const std::string& pstRealFontName);

    bool SendTheFont(int16_t pbWithPortManagement, QWidget* pFormWithStatusBar, QProgressBar* pProgressBar,
                     ClassComm* pcComm, ClassGeneralComm* pcCommGeneral);
    // False when the user said No, nothing was deleted, or the printer's link did not open.
    bool DeleteTheFont(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                       QWidget* pFormWithStatusBar, ClassComm* pcComm, ClassGeneralComm* pcCommGeneral);
    bool DeleteAllFonts(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                        QWidget* pFormWithStatusBar, TreeModel* pTree, ClassComm* pcComm,
                        ClassGeneralComm* pcCommGeneral);
    void PropertiesTheFont(int16_t pbDirectFromPrinter, QWidget* pFormWithStatusBar, ClassComm* pcComm,
                           ClassGeneralComm* pcCommGeneral);
    void PropertiesTheFonts();
};
