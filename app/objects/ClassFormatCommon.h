// A format (.FRM) or customised-data (.CTM) object: its names, its file, and its text in the
// editable form (one command a line without its frame start, LF endings, bytes a text control
// cannot show written as escapes), turned back into printer text to be sent or saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ClassComm;
class CollectionVariables;
class TreeModel;
class ClassGeneralComm;
class QProgressBar;
class QWidget;

class ClassFormatCommon {
  public:
    // States of FormatTextToEdit.
    static constexpr int16_t kEditableForm = 0;
    static constexpr int16_t kKeptHoldsEmbeddedBlock = 1;
    static constexpr int16_t kKeptOnRequest = 2;

    std::string FullFileName;
    bool GlobalItsACustomData = false;
    std::string FormatName;            // the given name cut before its first "."
    std::string FormatNameWithNoSpace; // FormatName cut before its first blank
    std::string FormatTextToEdit;
    int16_t FormatTextState = kEditableForm;

    void Initialize_All_Format(const std::string& pstFormatName, const std::string& pstFullFileName,
                               int16_t pbIstACustomData);
    // Reads the file whole and prepares it; false when it cannot be read (the reader has shown
    // its box), leaving the text and the state as they were.
    bool PrepareTextFromFile(int16_t pbChangeNothing);
    // True only when the editable form was made; otherwise the text is kept unchanged.
    bool PrepareTextToEdit(const std::string& pstTextBinaryHDForm, int16_t pbChangeNothing);
    // Control codes to their names (for the screen) or back; with pbDontSwapEditChar only the
    // codes 0 to 9 and 29 to 31.
    std::string Transform_Text_WithSpecialCodes(int16_t pbItsForScreen, int16_t pbDontSwapEditChar,
                                                const std::string& pstTextBinaryEdit) const;
    // "FormatToSend" (printer text) or "FormatToSave" (file text) into pstTextDest.
    bool PrepareTextTo(const std::string& pstStateDest, std::string& pstTextDest);

    // Sends the prepared text (or, as binary, the file itself) through the link's file send.
    // With pbWithPortManagement the link is opened and closed here; otherwise the caller holds
    // it open. The form, when given, holds the status bar "StatusBar_Hrz". True only when the
    // whole file was sent.
    bool SendTheFormat(int16_t pbWithPortManagement, QWidget* pFormWithStatusBar, QProgressBar* pProgressBar,
                       ClassComm* pcComm, ClassGeneralComm* pcCommGeneral, int16_t pbSendAsBinary);

    // Deletes on the printer (the link opened and closed here) and/or the file on disk. False
    // when the user said No, when nothing was deleted, or when the printer's link did not open.
    bool DeleteTheFormat(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                         QWidget* pFormWithStatusBar, ClassComm* pcComm, ClassGeneralComm* pcCommGeneral);
    // All formats on the printer and/or the files of the children of the tree's selected node
    // (their Tags hold the paths).
    bool DeleteAllFormats(int16_t pbWithConfirmDialogBox, int16_t pbDeleteOnPort, int16_t pbDeleteOnHD,
                          QWidget* pFormWithStatusBar, TreeModel* pTree, ClassComm* pcComm,
                          ClassGeneralComm* pcCommGeneral);
    // The properties box of the file, or of the format as the printer uploads it.
    void DisplayProperties(int16_t pbDirectFromPrinter, ClassComm* pcComm, ClassGeneralComm* pcCommGeneral,
                           QWidget* pFormWithStatusBar);
    // Adds the name of every variable record of the file; the number added.
    int32_t GetAllVariablesFromTheFormatFile(CollectionVariables& pstVariables);

  private:
    // The escapes and control-code names that the way back turns into bytes.
    std::vector<std::pair<std::string, std::string>> EscapesBack() const;

    std::array<std::string, 32> controlCodeNames_{};
};
