/*
 * Guards and helpers for the time a window talks to a printer. Each guard puts something up in its
 * constructor and takes it back in its destructor, so an early return or an exception still
 * restores the window. Open hands the link to CommAllDevices2004; the send and close calls after
 * it name no link, so they have to follow an Open that returned true, as SendOnce does.
 */
#include "app/objects/ObjectSteps.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/link/CommAllDevices2004.h"
#include "app/objects/MainWindowSlots.h"
#include "app/settings/ClassComm.h"

#include <QStatusBar>
#include <QWidget>

#include <cmath>
#include <exception>

namespace ObjectSteps {

QStatusBar* MainStatusBar() {
    MainWindowSlots* main = MainWindowSlots::Instance();
    return main ? main->StatusBar_Hrz : nullptr;
}

QStatusBar* StatusBarOf(QWidget* form) {
    QStatusBar* bar = form ? form->findChild<QStatusBar*>("StatusBar_Hrz") : nullptr;
    return bar ? bar : MainStatusBar();
}

// The bar is looked up once and kept, so the destructor clears the same bar that got the text. It
// has to outlive this object.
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

// The numeric value of a text: blanks skipped, a sign allowed, digits with one decimal point,
// reading stopping at the first character that does not continue the number; rounded to the
// nearest integer, a half to the even neighbour. No number gives 0.
int32_t NumericValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    double scale = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // A scale of 0 means no decimal point has been read yet. For "-12.5x" the value goes
            // 1, 12, 12.5, the x ends the loop, and the result is -12.
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            break;
        }
    }
    // The value is still a magnitude here, so one upper limit covers both signs: results stay
    // within -2147483647 to 2147483647 and the cast cannot overflow.
    if (value > 2147483647.0) value = 2147483647.0;
    return static_cast<int32_t>(std::nearbyint(negative ? -value : value));
}

void ShowTransferCancelled() {
    Displays::ShowRemark(AllTexts::GetText(1837), "", "", "", "-1", "");
}

bool Open(ClassComm* link, ClassGeneralComm* general, QWidget* form, QProgressBar* progress, int mode) {
    if (!link) return false;
    return CommAllDevices2004::OpenComm(*link, general, form, progress, mode) != 0;
}

bool SendOnce(const std::string& command, ClassComm* link, ClassGeneralComm* general, QWidget* form) {
    if (command.empty() || !Open(link, general, form)) return false;
    CommAllDevices2004::SendAndReceive(command, 0);
    CommAllDevices2004::CloseComm();
    return true;
}

bool DeleteOnPrinterAndDisk(bool onPrinter, const std::function<bool()>& printerStep, bool onDisk,
                            const std::string& file) {
    bool result = false;
    // An exception from printerStep skips the disk part, but a plain false does not: the file is
    // still deleted and the result becomes true. If the file delete throws, the printer's answer
    // stays the result.
    try {
        if (onPrinter) result = printerStep();
        if (onDisk && !file.empty()) {
            FileManagement::DeleteFileByShell(file);
            result = true;
        }
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
    ErrorMng::ReportError("372", "", "");
    return result;
}

} // namespace ObjectSteps
