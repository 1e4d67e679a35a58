/*
 * Carries one printer object between a printer, the disk and the editor windows. A fetch picks a
 * request by menu number, exchanges it over the link and hands the reply either to an editor or to
 * the library folders. The functions that show something get their window through EditorSlots,
 * which has the main window load a document and then asks for the current one; a null answer ends
 * the action quietly. Sending and deleting each work through a ClassFormatCommon made for that one
 * call and initialised before it is used.
 */
#include "app/objects/SavedObjectActions.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/TextFunctions.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/EditorSlots.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassDirectories.h"

#include <QStatusBar>
#include <QWidget>

#include <exception>

namespace EditorSlots {

// The document has to be loaded first, because the editor is then read back as the main window's
// current one. Null comes back without a main window, without a current editor, or when that
// editor does not implement FormatEditorEntries, so callers test the pointer before they use it.
FormatEditorEntries* OpenFormatEditor() {
    MainWindowSlots* main = MainWindowSlots::Instance();
    if (!main) return nullptr;
    main->LoadNewDoc(0, MainWindowSlots::DocumentKind::FormatEditor);
    return dynamic_cast<FormatEditorEntries*>(main->CurrentFormatEditor());
}

// Same order as for the format editor: load, then read back. ViewFontFile stops without a message
// on null.
ObjectViewerEntries* OpenObjectViewer() {
    MainWindowSlots* main = MainWindowSlots::Instance();
    if (!main) return nullptr;
    main->LoadNewDoc(0, MainWindowSlots::DocumentKind::ObjectViewer);
    return dynamic_cast<ObjectViewerEntries*>(main->CurrentObjectViewer());
}

// The printer number goes to LoadNewDoc here, where the two functions above pass 0.
// OpenVariablesInEditor does not come this way: it shows its text in the format editor.
VariablesEditorEntries* OpenVariablesEditor(int16_t printerNumber) {
    MainWindowSlots* main = MainWindowSlots::Instance();
    if (!main) return nullptr;
    main->LoadNewDoc(printerNumber, MainWindowSlots::DocumentKind::VariablesEditor);
    return dynamic_cast<VariablesEditorEntries*>(main->CurrentVariablesEditor());
}

} // namespace EditorSlots

namespace SavedObject {
namespace {

// The form's own bar is looked up by object name through all levels of its children; a form
// without one, or no form at all, falls back to the main window's bar. The result can be null when
// there is no main window either.
QStatusBar* statusBarOf(QWidget* form) {
    QStatusBar* bar = form ? form->findChild<QStatusBar*>("StatusBar_Hrz") : nullptr;
    if (!bar && MainWindowSlots::Instance()) bar = MainWindowSlots::Instance()->StatusBar_Hrz;
    return bar;
}

// A file's whole text, one character per byte ("" when it cannot be read: the reader said so).
std::string fileText(const std::string& file) {
    std::string text;
    FileManagement::ReadWholeFile(file, text);
    return text;
}

// The callers pass the text of the action that failed, and some of these numbers are menu numbers
// too: 2350 for saving a format, 2371 for saving a font.
void failureBox(int text) {
    ErrorMng::ShowRemarkMessage(AllTexts::GetText(309), AllTexts::GetText(text));
}

// The library file for a fetched object, or "" after a message when the printer's name would
// lead out of the folder.
std::string libraryFile(const std::string& folder, const std::string& objectName, const std::string& extension,
                        int failureText) {
    // The blanks go before the test and before the path is built, so a padded name is judged and
    // stored without its padding.
    const std::string name = TextFunctions::TrimTrailingBlanks(objectName);
    if (!IsSafeFileName(name)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(failureText), AllTexts::GetText(2621) + " " + name);
        return std::string();
    }
    ErrorMng::FailureScope trap;
    const std::string path = FileManagement::GetUniqueFileName(folder, name, extension);
    // A reported error and an empty path both bring up the message. The callers write only when
    // the path is not empty.
    if (ErrorMng::ReportError("32000", "", "") != 0 || path.empty()) failureBox(failureText);
    return path;
}

} // namespace

// Works in a fixed order: choose the request, open the link, exchange, close, then act on the
// reply. Closing comes first so that the connection is not held while an editor or a message box
// is up. A menu number without a request, and an exchange whose length is 0 or less, open nothing
// and still give true.
bool GetObjectFromPrinterAndOpen(const std::string& objectName, CSettings& settings, int16_t printerNumber,
                                 int16_t piMenuText, ClassComm& link, QWidget* formWithStatusBar) {
    if (formWithStatusBar) formWithStatusBar->setCursor(Qt::WaitCursor);
    Displays::SetStatusPanelText("ON", AllTexts::GetText(2400), statusBarOf(formWithStatusBar));
    bool result = true;
    std::string request;
    switch (piMenuText) {
    // The three format actions share one request and part only when the reply is there: edit and
    // preview both open the editor, save writes a file.
    case kMenuEditFormat:
    case kMenuPreviewFormat:
    case kMenuSaveFormat:
        request = TVL_Serie2::CONST_GetFormat_ESC_F(0, 0, objectName);
        break;
    case kMenuEditMechanicalVariables:
        request = TVL_Serie2::CONST_GetMechanicalVariables_ESC_ZY(0, 0);
        break;
    case kMenuEditSystemVariables:
        request = TVL_Serie2::CONST_GetRequestOrSendSystemVariables(0, 0, "");
        break;
    case kMenuSaveFont:
        request = TVL_Serie2::CONST_GetAFontInformation_ESC_ZA(0, 0, objectName);
        break;
    default:
        break;
    }
    // The request is still empty for a menu number outside the cases above; the link is then not
    // opened.
    if (!request.empty()) {
        if (CommAllDevices2004::OpenComm(link, settings.TheCommGeneral.get(), formWithStatusBar, nullptr, 1) == 0) {
            result = false;
        } else {
            const int32_t length = CommAllDevices2004::SendAndReceive(request, 0);
            CommAllDevices2004::CloseComm();
            // A copy of the shared reply text, so that a later exchange cannot change the text
            // while it is being opened or saved.
            const std::string reply = CommAllDevices2004::LastReplyText;
            if (length > 0) {
                switch (piMenuText) {
                case kMenuEditFormat:
                case kMenuPreviewFormat:
                    // The empty file name makes the editor take the reply itself, and false marks
                    // it as no custom data, so a preview is made.
                    OpenFormatInEditor(objectName, reply, "", settings, printerNumber, false);
                    break;
                case kMenuSaveFormat:
                    SaveFetchedFormat(objectName, reply, settings);
                    break;
                case kMenuEditMechanicalVariables:
                    // The kind travels on to ChangeTheVariables: 2000 for mechanical variables,
                    // 2001 for system variables.
                    OpenVariablesInEditor(reply, "", 2000, settings, printerNumber);
                    break;
                case kMenuEditSystemVariables:
                    OpenVariablesInEditor(reply, "", 2001, settings, printerNumber);
                    break;
                case kMenuSaveFont:
                    SaveFetchedFont(objectName, reply, settings);
                    break;
                default:
                    break;
                }
            }
        }
    }
    // Also reached when the link did not open, so the hourglass and the status text are taken back
    // on that path too.
    if (formWithStatusBar) formWithStatusBar->unsetCursor();
    if (MainWindowSlots* main = MainWindowSlots::Instance()) main->unsetCursor();
    Displays::SetStatusPanelText("OFF", "", statusBarOf(formWithStatusBar));
    return result;
}

// Initialises the editor, gets the text, makes the preview when one is due, then starts the edit
// with the same string. An exception in any of these steps ends in message 2306 and does not reach
// the caller.
void OpenFormatInEditor(const std::string& formatName, const std::string& text, const std::string& formatFile,
                        CSettings& settings, int16_t printerNumber, bool pbItsACustomizedData) {
    try {
        FormatEditorEntries* editor = EditorSlots::OpenFormatEditor();
        if (!editor) return;
        editor->Initialize_EditFormat(formatName, formatFile, settings, printerNumber, pbItsACustomizedData);
        const std::string shown = formatFile.empty() ? text : fileText(formatFile);
        // Custom data gets no preview. A format that came as text gets one without asking for the
        // right; one read from a file needs "DataFormatsPreview" at the current level.
        if (!pbItsACustomizedData &&
            (formatFile.empty() || AllObjects::IsAllowedForCurrentLevel("DataFormatsPreview", settings)))
            editor->ManageThePreview(shown);
        editor->ManageTheEdit(shown);
        editor->TipDisplayImage();
    } catch (const std::exception&) {
        failureBox(2306);
    }
}

void OpenCustomDataInEditor(const std::string& formatName, const std::string& text, const std::string& formatFile,
                            CSettings& settings, int16_t printerNumber) {
    // The last argument is the custom data mark, which keeps OpenFormatInEditor from making a
    // preview.
    OpenFormatInEditor(formatName, text, formatFile, settings, printerNumber, true);
}

// Differs from OpenFormatInEditor with a file: the preview depends on the right alone, for custom
// data too, the editor makes it from the file name and not from the text, and a failure goes
// through ErrorMng.
void OpenFormatFileInEditor(const std::string& formatName, const std::string& formatFile, CSettings& settings,
                            int16_t printerNumber, bool pbItsACustomizedData) {
    ErrorMng::FailureScope trap;
    try {
        FormatEditorEntries* editor = EditorSlots::OpenFormatEditor();
        if (!editor) return;
        editor->Initialize_EditFormat(formatName, formatFile, settings, printerNumber, pbItsACustomizedData);
        const std::string text = fileText(formatFile);
        if (AllObjects::IsAllowedForCurrentLevel("DataFormatsPreview", settings))
            editor->GetAndDisplayPreview(formatFile);
        // ViewTheFormat gets no argument, so the text has to be in the format object before the
        // call.
        editor->cTheFormat().FormatTextToEdit = text;
        editor->ViewTheFormat();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
    // Runs after a normal end and after a trapped exception; the early return for a missing editor
    // passes it by.
    ErrorMng::ReportError("32000", "", "");
}

void OpenCustomDataFileInEditor(const std::string& formatName, const std::string& formatFile, CSettings& settings,
                                int16_t printerNumber) {
    OpenFormatFileInEditor(formatName, formatFile, settings, printerNumber, true);
}

void OpenVariablesInEditor(const std::string& text, const std::string& variablesFile, int32_t variableKind,
                           CSettings& settings, int16_t printerNumber) {
    try {
        FormatEditorEntries* editor = EditorSlots::OpenFormatEditor();
        if (!editor) return;
        editor->Initialize_EditVariables(variablesFile, settings, printerNumber);
        const std::string shown = variablesFile.empty() ? text : fileText(variablesFile);
        // The text has to be accepted before the kind is applied. A refusal ends the function here
        // with no message of its own.
        if (!editor->cTheFormat().PrepareTextToEdit(shown, 0)) return;
        editor->ChangeTheVariables(variableKind);
    } catch (const std::exception&) {
        failureBox(2346);
    }
}

void SaveFetchedFormat(const std::string& objectName, const std::string& reply, const CSettings& settings) {
    const std::string path = libraryFile(settings.TheDirectories->AvailableObjFormats, objectName, ".FRM", 2350);
    // The whole reply is passed on, unlike a font's, which loses its header and its tail first.
    if (!path.empty()) FileManagement::RewriteTextFile(path, reply);
}

void SaveFetchedFont(const std::string& objectName, const std::string& reply, const CSettings& settings) {
    // The reply begins with the font's own download header, as long as an upload request for a
    // ten-character name and 7 more, and ends with the printer's "OK" LF.
    const std::string probe = TVL_Serie2::CONST_GetAFontInformation_ESC_ZA(0, 0, "Arial--89-");
    // With a probe of 20 characters head is 27, and a reply of 130 then gives a body of 100 that
    // starts at position 27.
    const std::size_t head = probe.size() + 7;
    // The shortest reply let through is head + 3 long and gives an empty body. For a shorter one
    // the unsigned subtraction below would wrap round, and substr would throw or keep the tail.
    if (probe.empty() || reply.size() < head + 3) {
        failureBox(2371);
        return;
    }
    const std::string body = reply.substr(head, reply.size() - head - 3);
    const std::string path = libraryFile(settings.TheDirectories->AvailableObjFonts, objectName, ".TTF", 2371);
    if (!path.empty()) FileManagement::RewriteTextFile(path, body);
}

// False stands for a text that could not be prepared, a failed send and an exception alike.
bool SendFormatFile(bool pbWithPortManagement, const std::string& formatName, const std::string& formatFile,
                    CSettings& settings, int16_t printerNumber, bool pbIstACustomData, QWidget* formWithStatusBar,
                    QProgressBar* progressBar) {
    ErrorMng::FailureScope trap;
    bool result = false;
    try {
        // Inside the try, so that an exception while the printer's link values are set is trapped
        // like one from the send.
        ClassComm& link = settings.AffectAllValuesForComm(printerNumber);
        ClassFormatCommon format;
        // ClassFormatCommon takes its yes and no as -1 and 0, hence the conversions here and in
        // the send below.
        format.Initialize_All_Format(formatName, formatFile, pbIstACustomData ? -1 : 0);
        if (formWithStatusBar) formWithStatusBar->setCursor(Qt::WaitCursor);
        if (format.PrepareTextFromFile(0))
            result = format.SendTheFormat(pbWithPortManagement ? -1 : 0, formWithStatusBar, progressBar, &link,
                                          settings.TheCommGeneral.get(), 0);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
    // Placed after the catch so that the hourglass also goes away after an exception.
    if (formWithStatusBar) formWithStatusBar->unsetCursor();
    ErrorMng::ReportError("32000", "", "");
    return result;
}

bool SendCustomDataFile(bool pbWithPortManagement, const std::string& formatName, const std::string& formatFile,
                        CSettings& settings, int16_t printerNumber, QWidget* formWithStatusBar,
                        QProgressBar* progressBar) {
    return SendFormatFile(pbWithPortManagement, formatName, formatFile, settings, printerNumber, true,
                          formWithStatusBar, progressBar);
}

bool DeleteFormatFile(const std::string& name, const std::string& file) {
    ClassFormatCommon data;
    // The -1 is the custom data mark, as in SendFormatFile.
    data.Initialize_All_Format(name, file, -1);
    return data.DeleteTheFormat(-1, 0, -1, nullptr, nullptr, nullptr);
}

bool DeleteAllCustomData(TreeModel* tree) {
    ClassFormatCommon data;
    // No single file is meant, so name and file stay empty; the tree goes on to DeleteAllFormats.
    data.Initialize_All_Format("", "", -1);
    return data.DeleteAllFormats(-1, 0, -1, nullptr, tree, nullptr, nullptr);
}

void ViewFontFile(const std::string& file, const std::string& name) {
    ErrorMng::FailureScope trap;
    try {
        ObjectViewerEntries* viewer = EditorSlots::OpenObjectViewer();
        if (!viewer) return;
        // Name and file have to be set first, because ViewTheFont takes no arguments.
        viewer->Initialize(name, file);
        viewer->ViewTheFont();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
    ErrorMng::ReportError("32000", "", "");
}

} // namespace SavedObject
