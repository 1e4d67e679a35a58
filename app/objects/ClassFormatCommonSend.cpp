// Sending a format object through the link's file send.
#include "app/objects/ClassFormatCommon.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/link/CommAllDevices2004.h"
#include "app/settings/ClassComm.h"

#include <QCursor>
#include <QStatusBar>
#include <QWidget>

#include <filesystem>
#include <system_error>

namespace {

// Gives null without a form or when no status bar below it has this object name.
QStatusBar* statusBarOf(QWidget* form) {
    return form ? form->findChild<QStatusBar*>("StatusBar_Hrz") : nullptr;
}

// The busy signs of a send (status text, hourglass, waiting window), cleared on every way out.
class BusySigns {
  public:
    // The form may be null, in which case only the waiting window is shown; otherwise it must
    // outlive this object, because the destructor uses it again.
    BusySigns(QWidget* form, const std::string& text) : form_(form) {
        if (form_) {
            Displays::SetStatusPanelText("ON", text, statusBarOf(form_));
            form_->setCursor(Qt::WaitCursor);
        }
        Displays::ShowWaitingForm("ON");
    }
    ~BusySigns() {
        Displays::ShowWaitingForm("OFF");
        if (form_) {
            Displays::SetStatusPanelText("OFF", "", statusBarOf(form_));
            form_->unsetCursor();
        }
    }
    BusySigns(const BusySigns&) = delete;
    BusySigns& operator=(const BusySigns&) = delete;

  private:
    QWidget* form_;
};

} // namespace

// Text mode converts the format first, so a failed conversion returns before any busy sign or
// link, then sends the converted text through a temporary file. Binary mode sends the stored file
// as it is.
bool ClassFormatCommon::SendTheFormat(int16_t pbWithPortManagement, QWidget* pFormWithStatusBar,
                                      QProgressBar* pProgressBar, ClassComm* pcComm,
                                      ClassGeneralComm* pcCommGeneral, int16_t pbSendAsBinary) {
    std::string text;
    if (!pbSendAsBinary && !PrepareTextTo("FormatToSend", text)) return false;

    ErrorMng::FailureScope trap;
    bool result = false;
    std::string tempFile;
    {
        BusySigns busy(pFormWithStatusBar, AllTexts::GetText(GlobalItsACustomData ? 405 : 2401));
        // Without port management the caller's link is taken as already open. With it, a null
        // pcComm leaves this false and nothing is sent.
        bool open = !pbWithPortManagement;
        if (pbWithPortManagement && pcComm)
            open = CommAllDevices2004::OpenComm(*pcComm, pcCommGeneral, pFormWithStatusBar, pProgressBar,
                                                0) != 0;
        if (open) {
            std::string file = FullFileName;
            if (!pbSendAsBinary) {
                tempFile = FileManagement::PrepareTempFile("");
                ErrorMng::ReportError("372", "", "");
                if (!tempFile.empty()) FileManagement::RewriteTextFile(tempFile, text);
                // An empty name, when no temporary file could be made, makes the test below skip
                // the send.
                file = tempFile;
            }
            if (!file.empty()) {
                const int16_t code = CommAllDevices2004::SendFile(file, 0, 0, 0);
                // Only kFileSent gives true; an incomplete transfer also shows a remark, and other
                // codes just return false.
                if (code == CommAllDevices2004::kFileSent) {
                    result = true;
                } else if (code == CommAllDevices2004::kFileNotCompleted) {
                    Displays::ShowRemark(AllTexts::GetText(1837), "", "", "", "", "");
                }
            }
        }
        if (pbWithPortManagement) CommAllDevices2004::CloseComm();
        ErrorMng::ReportError("372", "", "");
    }
    // Done after the send block has ended, when the file is no longer needed. The error_code form
    // keeps a failed removal from throwing or changing the result.
    if (!tempFile.empty()) {
        std::error_code ignored;
        std::filesystem::remove(tempFile, ignored);
    }
    return result;
}
