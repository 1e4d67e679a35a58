// The format editor and the object viewer as the object actions use them. The main window's
// opener creates the window (MainWindowSlots::LoadNewDoc); the window class implements these entries
// next to EditorScreen, and the caller sets it up through them in the order of its action.
#pragma once

#include <cstdint>
#include <string>

class CSettings;
class ClassFormatCommon;

// The format and variables editor (FormEditFormat).
class FormatEditorEntries {
  public:
    virtual ~FormatEditorEntries() = default;
    // The window's format object.
    virtual ClassFormatCommon& cTheFormat() = 0;
    virtual void Initialize_EditFormat(const std::string& formatName, const std::string& formatFile,
                                       CSettings& settings, int16_t printerNumber,
                                       bool pbItsACustomizedData) = 0;
    virtual void Initialize_EditVariables(const std::string& variablesFile, CSettings& settings,
                                          int16_t printerNumber) = 0;
    // Writes the text to the temporary file and shows its preview (when the level may).
    virtual void ManageThePreview(const std::string& text) = 0;
    // The preview of a file; 1000 when it was shown.
    virtual int16_t GetAndDisplayPreview(const std::string& file) = 0;
    // Edit mode with the converted text, or the read-only view when it cannot be converted.
    virtual void ManageTheEdit(const std::string& text) = 0;
    // Edit mode for variables: 2000 mechanical, 2001 system.
    virtual void ChangeTheVariables(int32_t variableKind) = 0;
    // Read-only view of the window's format text.
    virtual void ViewTheFormat() = 0;
    virtual void TipDisplayImage() = 0;
};

// The object viewer (FormEditObject).
class ObjectViewerEntries {
  public:
    virtual ~ObjectViewerEntries() = default;
    virtual void Initialize(const std::string& name, const std::string& file) = 0;
    // The file as text, with its control codes and its size.
    virtual void ViewTheFont() = 0;
};

// The variable editor (FormEditVariables): one system or mechanical variable of a printer.
class VariablesEditorEntries {
  public:
    virtual ~VariablesEditorEntries() = default;
    // Binds the editor to the printer and the kind of its variable (else a system variable).
    virtual void Initialize(int16_t printerNumber, bool mechanicalVariable) = 0;
    // Fills the editor for one variable and shows it: the name its title shows, the name the set
    // command carries, and the variable's current value.
    virtual void ChangeAVariable(const std::string& variableName, const std::string& commandName,
                                 const std::string& value) = 0;
};

namespace EditorSlots {

// A new editor or viewer from the main window's opener; null when there is no main window or
// the window made does not offer the entries.
FormatEditorEntries* OpenFormatEditor();
ObjectViewerEntries* OpenObjectViewer();
// A new variable editor for the printer, initialised by the opener for a system variable.
VariablesEditorEntries* OpenVariablesEditor(int16_t printerNumber);

} // namespace EditorSlots
