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

std::string plainLines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out.push_back(text[i]);
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out.push_back('\n'); // a line break of a box reads as a raw CR in a log
        }
    }
    return out;
}

void QtLadrinUi::message(QWidget* owner, const std::string& caption, const std::string& text) {
    if (!toStandardError_) {
        QMessageBox box(QMessageBox::Warning, toQt(caption), toQt(text), QMessageBox::Ok, owner);
        box.exec();
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), plainLines(text).c_str());
    std::fflush(stderr);
    // A script waits for the exit code, not for the box: it is shown and the run goes on.
    auto* box = new QMessageBox(QMessageBox::Warning, toQt(caption), toQt(text), QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (autoCloseSeconds_ > 0) QTimer::singleShot(autoCloseSeconds_ * 1000, box, &QMessageBox::close);
    box->show();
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
