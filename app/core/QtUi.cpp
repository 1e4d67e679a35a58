/*
 * Puts the program's dialogs, status line and printing on Qt widgets. Language texts are converted
 * by AllTexts in both directions, while paths go through the local 8-bit coding, so the two kinds
 * of bytes must not be mixed. The dialogs run modal: a call returns only after the user has closed
 * the window, and the answer is then read from the dialog's own fields or from Qt's return value.
 */
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include "app/core/QtUi.h"

#include "app/core/AllTexts.h"
#include "app/core/FormLanguages.h"
#include "app/core/FormWaiting.h"
#include "app/core/Remark.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>

namespace {

QString fromBytes(const std::string& bytes) { return AllTexts::ToDisplay(bytes); }
// Paths are file-system bytes, not language texts.
QString path(const std::string& bytes) { return QString::fromLocal8Bit(bytes.c_str()); }
std::string pathBytes(const QString& p) { return p.toLocal8Bit().toStdString(); }

} // namespace

// The answer is taken from the two flags and not from the result of exec(), because YES and cancel
// both end the box with accept().
RemarkResult QtUi::ShowRemark(const RemarkRequest& request) {
    Remark box(request.owner ? request.owner : QApplication::activeWindow());
    box.Prepare(request);
    box.exec();
    return RemarkResult{box.DisplayConfirmed, box.DisplayCanceled};
}

std::unique_ptr<WaitingWindow> QtUi::CreateWaitingWindow() { return std::make_unique<FormWaiting>(); }

// The label is found again by its object name, so it is made once per bar. Switching off clears
// the text but leaves the bar visible.
void QtUi::SetStatusText(QStatusBar* bar, bool on, const std::string& text) {
    if (!bar) return;
    auto* panel = bar->findChild<QLabel*>("Panel1");
    if (!panel) {
        panel = new QLabel(bar);
        panel->setObjectName("Panel1");
        bar->addWidget(panel, 1);
    }
    if (on) {
        bar->show();
        // An empty text with on set keeps the text already there.
        if (!text.empty()) panel->setText(fromBytes(text));
    } else {
        panel->clear();
    }
    // Draws at once, without waiting for the event loop, so the text shows even while a long
    // operation holds the thread.
    bar->repaint();
}

std::string QtUi::ChooseFolder(QWidget* owner, const std::string& title, const std::string& startFolder) {
    // A cancelled chooser gives a null QString, which becomes an empty string here.
    return pathBytes(QFileDialog::getExistingDirectory(owner, fromBytes(title), path(startFolder)));
}

std::string QtUi::ChooseOpenFile(QWidget* owner, const std::string& title, const std::string& folder,
                                 const std::string& filter) {
    return pathBytes(QFileDialog::getOpenFileName(owner, fromBytes(title), path(folder), fromBytes(filter)));
}

std::string QtUi::ChooseSaveFile(QWidget* owner, const std::string& title, const std::string& folder,
                                 const std::string& filter) {
    return pathBytes(QFileDialog::getSaveFileName(owner, fromBytes(title), path(folder), fromBytes(filter)));
}

std::optional<std::string> QtUi::PromptText(QWidget* owner, const std::string& title, const std::string& label,
                                            bool hidden) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner, fromBytes(title), fromBytes(label),
                                               hidden ? QLineEdit::Password : QLineEdit::Normal, QString(), &ok);
    // Cancel gives no value, whereas OK on an empty field gives an empty string.
    if (!ok) return std::nullopt;
    return AllTexts::FromDisplay(text);
}

std::optional<std::string> QtUi::ChooseLanguage(const std::vector<std::string>& languages,
                                                const std::string& current) {
    FormLanguages form(QApplication::activeWindow());
    form.Fill(languages, current);
    form.exec();
    // This flag alone tells a choice from a closed window; the result of exec() is not used.
    if (!form.GLOB_ChangeLanguage) return std::nullopt;
    return form.ChosenLanguage();
}

void QtUi::ShowPlatformMessage(const std::string& caption, const std::string& text) {
    QMessageBox::information(QApplication::activeWindow(), fromBytes(caption), fromBytes(text), QMessageBox::Ok);
}

bool QtUi::PrintText(QWidget* owner, const QString& text, const QFont& font) {
    QPrinter printer;
    QPrintDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);
    document.print(&printer);
    return true;
}
