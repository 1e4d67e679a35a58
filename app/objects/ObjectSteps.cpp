#include "app/objects/ObjectSteps.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/frmMain.h"
#include "app/link/ClassComm.h"
#include "app/link/CommAllDevices2004.h"

#include <QStatusBar>
#include <QWidget>

namespace ObjectSteps {

QStatusBar* MainStatusBar() {
    frmMain* main = frmMain::Instance();
    return main ? main->StatusBar_Hrz : nullptr;
}

QStatusBar* StatusBarOf(QWidget* form) {
    QStatusBar* bar = form ? form->findChild<QStatusBar*>("StatusBar_Hrz") : nullptr;
    return bar ? bar : MainStatusBar();
}

StatusText::StatusText(QWidget* form, const std::string& text) : bar_(StatusBarOf(form)) {
    Displays::SetStatusPanelText("ON", text, bar_);
}
StatusText::~StatusText() {
    Displays::SetStatusPanelText("OFF", "", bar_);
}

Hourglass::Hourglass(QWidget* form) : form_(form) {
    if (form_) form_->setCursor(Qt::WaitCursor);
}
Hourglass::~Hourglass() {
    if (form_) form_->unsetCursor();
}

WaitingWindow::WaitingWindow() {
    Displays::ShowWaitingForm("ON");
}
WaitingWindow::~WaitingWindow() {
    Displays::ShowWaitingForm("OFF");
}

LinkCloser::~LinkCloser() {
    if (close_) CommAllDevices2004::CloseComm();
}

void ShowTransferCancelled() {
    Displays::ShowRemark(AllTexts::GetText(1837), "", "", "", "-1", "");
}

bool Open(ClassComm* link, ClassGeneralComm* general, QWidget* form, QProgressBar* progress, int mode) {
    if (!link) return false;
    return CommAllDevices2004::OpenComm(*link, general, form, progress, mode) != 0;
}

} // namespace ObjectSteps
