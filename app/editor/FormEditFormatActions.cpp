// The format editor's buttons: refresh, save, save as, send, print.
#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/ScreenSlots.h"
#include "app/core/UiServices.h"
#include "app/core/WindowFrame.h"
#include "app/editor/FormEditFormat.h"
#include "app/editor/FormSaveAs.h"
#include "app/editor/FormatPreviewPane.h"
#include "app/link/PrinterConversation.h"
#include "app/objects/MainWindowSlots.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassDirectories.h"

#include <QCheckBox>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <exception>

void FormEditFormat::Refresh() {
    SavePositions();
    format_.FormatTextToEdit = RichText->Bytes();
    std::string converted;
    if (!format_.PrepareTextTo("FormatToSend", converted)) return;
    ManageThePreview(converted);
    const bool modified = CheckFormatModified->isChecked();
    // The pane shows the text again, but the file it was read from is still the same.
    const FileTextForm fileForm = fileForm_;
    ManageTheEdit(converted);
    fileForm_ = fileForm;
    CheckFormatModified->setChecked(modified);
}

bool FormEditFormat::PrepareForFile(std::string& bytes) {
    const std::string shown = RichText->Bytes();
    format_.FormatTextToEdit = shown;
    std::string converted;
    if (!format_.PrepareTextTo("FormatToSave", converted)) return false;
    // The file keeps its own line ends and ending: an unchanged text goes back as it was read.
    bytes = fileForm_.ForFile(shown, converted, format_.FormatTextState == ClassFormatCommon::kEditableForm);
    return true;
}

bool FormEditFormat::WriteConverted(const std::string& path, const std::string& bytes) {
    // The file is replaced only once the whole text is written: a failed save leaves the old one.
    // Unbuffered, so a short write is seen here and not lost inside a later flush.
    QSaveFile file(QString::fromLocal8Bit(path.c_str()));
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const char* data = bytes.data();
    qint64 left = static_cast<qint64>(bytes.size());
    while (written && left > 0) {
        const qint64 done = file.write(data, left);
        if (done <= 0)
            written = false;
        else
            data += done, left -= done;
    }
    if (!written) file.cancelWriting();
    written = file.commit() && written;
    if (!written) ErrorMng::ShowRemarkMessage(AllTexts::GetText(407), path);
    return written;
}

void FormEditFormat::Save() {
    if (format_.FullFileName.empty()) return;
    std::string bytes;
    if (!PrepareForFile(bytes)) return;
    if (!WriteConverted(format_.FullFileName, bytes)) return;
    loading_ = true;
    RichText->SetBytes(bytes);
    loading_ = false;
    CheckFormatModified->setChecked(false);
    if (!format_.GlobalItsACustomData) {
        CloseConfirmed();
        return;
    }
    if (format_.PrepareTextToEdit(bytes, 0)) {
        textRead_ = bytes;
        ChangeTheFormat();
        TipDisplayImage();
    }
}

void FormEditFormat::SaveAs() {
    FormSaveAs dialog(this);
    const bool custom = format_.GlobalItsACustomData;
    const ClassDirectories& folders = *settings_->TheDirectories;
    dialog.Initialize(custom ? folders.AvailableObjCustomizedData : folders.AvailableObjFormats,
                      format_.FormatNameWithNoSpace, custom ? ".CTM" : ".FRM");
    dialog.exec();
    if (!dialog.GlobConfirmToSave) return;
    const std::string path = FileManagement::BuildFullFileName(dialog.GlobDirectory, dialog.GlobFileName);
    // A name that leads out of the chosen folder is a file that cannot be created there.
    const std::string& name = dialog.GlobFileName;
    if (name.find('/') != std::string::npos || name == "." || name == "..") {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(407), path);
        return;
    }
    std::string bytes;
    if (!PrepareForFile(bytes)) return;
    if (!WriteConverted(path, bytes)) return;
    loading_ = true;
    RichText->SetBytes(bytes);
    loading_ = false;
    CheckFormatModified->setChecked(false);
    CloseConfirmed();
    if (MainWindowSlots* main = MainWindowSlots::Instance())
        if (auto* library = dynamic_cast<ObjectLibraryScreen*>(main->ObjectLibraryWindow()))
            library->FillTreeObjects();
}

void FormEditFormat::Send() {
    // Pressed while another conversation waits for its printer: refused, nothing goes out.
    if (PrinterConversation::RefusedNow()) return;
    bool sent = false;
    try {
        // A close asked for while the text goes out waits until it has gone.
        CloseGuard hold(this);
        // The error check and the transfer are one conversation: nothing else starts in between.
        PrinterConversation talking;
        format_.FormatTextToEdit = RichText->Bytes();
        MainWindowSlots* main = MainWindowSlots::Instance();
        sent = format_.SendTheFormat(1, main, main ? main->ProgressBar1 : nullptr, comm_,
                                     settings_->TheCommGeneral.get(), 0);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ClearPendingFailure();
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(309), AllTexts::GetText(1802));
    }
    if (!sent) return;
    int16_t printer = GlobalNetworkPrinter;
    CloseConfirmed();
    if (MainWindowSlots* main = MainWindowSlots::Instance()) {
        if (PrinterListScreen* list = main->PrinterList()) {
            double seconds = 2.0;
            list->WaitAndRefresh(seconds, printer);
        }
    }
}

void FormEditFormat::Print() {
    // Without a selection the whole text is printed, its last character too.
    const QTextCursor cursor = RichText->textCursor();
    const QString text = cursor.hasSelection() ? cursor.selection().toPlainText() : RichText->toPlainText();
    ErrorMng::FailureScope quiet;
    Ui().PrintText(this, text, RichText->font());
}
