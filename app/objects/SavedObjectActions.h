// The actions on one printer object that the printer window, the object library and the image
// store share: fetch an object from a printer and open or save it, open a format or variables
// text in the editor, send a format file, delete custom data files, view an object file.
#pragma once

#include <cstdint>
#include <string>

class CSettings;
class ClassComm;
class QProgressBar;
class QWidget;
class TreeModel;

namespace SavedObject {

// The menu entries of a fetch, by the number of their text.
inline constexpr int16_t kMenuEditFormat = 2306;
inline constexpr int16_t kMenuPreviewFormat = 2360;
inline constexpr int16_t kMenuSaveFormat = 2350;
inline constexpr int16_t kMenuEditMechanicalVariables = 2365;
inline constexpr int16_t kMenuEditSystemVariables = 2366;
inline constexpr int16_t kMenuSaveFont = 2371;

// False only when the printer's link did not open; an empty reply does nothing.
bool GetObjectFromPrinterAndOpen(const std::string& objectName, CSettings& settings, int16_t printerNumber,
                                 int16_t piMenuText, ClassComm& link, QWidget* formWithStatusBar);
// Either the text (formatFile empty) or the file's text goes to a new editor.
void OpenFormatInEditor(const std::string& formatName, const std::string& text, const std::string& formatFile,
                        CSettings& settings, int16_t printerNumber, bool pbItsACustomizedData);
void OpenCustomDataInEditor(const std::string& formatName, const std::string& text, const std::string& formatFile,
                            CSettings& settings, int16_t printerNumber);
void OpenFormatFileInEditor(const std::string& formatName, const std::string& formatFile, CSettings& settings,
                            int16_t printerNumber, bool pbItsACustomizedData);
void OpenCustomDataFileInEditor(const std::string& formatName, const std::string& formatFile, CSettings& settings,
                                int16_t printerNumber);
// Either the text (variablesFile empty) or the saved request file; kind 2000 or 2001.
void OpenVariablesInEditor(const std::string& text, const std::string& variablesFile, int32_t variableKind,
                           CSettings& settings, int16_t printerNumber);
// Into the library's folders under a free name; a name that could lead out of the folder is
// refused with a message and nothing is written.
void SaveFetchedFormat(const std::string& objectName, const std::string& reply, const CSettings& settings);
void SaveFetchedFont(const std::string& objectName, const std::string& reply, const CSettings& settings);
// True when the file was sent.
bool SendFormatFile(bool pbWithPortManagement, const std::string& formatName, const std::string& formatFile,
                    CSettings& settings, int16_t printerNumber, bool pbIstACustomData, QWidget* formWithStatusBar,
                    QProgressBar* progressBar);
bool SendCustomDataFile(bool pbWithPortManagement, const std::string& formatName, const std::string& formatFile,
                        CSettings& settings, int16_t printerNumber, QWidget* formWithStatusBar,
                        QProgressBar* progressBar);
// Custom data files on disk, with confirmation.
bool DeleteFormatFile(const std::string& name, const std::string& file);
bool DeleteAllCustomData(TreeModel* tree);
void ViewFontFile(const std::string& file, const std::string& name);

} // namespace SavedObject
