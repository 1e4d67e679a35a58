#include "flashutil/LadrinUi.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace ladrin {

QString toQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text) {
    return text.toUtf8().toStdString();
}

QtLadrinUi::QtLadrinUi(bool toStandardError, int autoCloseSeconds)
    : toStandardError_(toStandardError), autoCloseSeconds_(autoCloseSeconds) {}

void QtLadrinUi::message(QWidget* owner, const std::string& caption, const std::string& text) {
    if (toStandardError_) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
    }
    QMessageBox box(QMessageBox::Warning, toQt(caption), toQt(text), QMessageBox::Ok, owner);
    if (autoCloseSeconds_ > 0) QTimer::singleShot(autoCloseSeconds_ * 1000, &box, &QMessageBox::accept);
    box.exec();
}

std::optional<std::string> QtLadrinUi::chooseFile(QWidget* owner, const FileRequest& r) {
    QFileDialog dialog(owner, r.title, r.folder);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A name that does not exist yet may be typed (the transfer then reports it).
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilters(r.filters);
    if (!r.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(r.defaultSuffix);
    if (!r.startName.isEmpty()) dialog.selectFile(r.startName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fromQt(dialog.selectedFiles().front());
}

int QtLadrinUi::runDialog(QDialog& dialog) {
    return dialog.exec();
}

} // namespace ladrin
