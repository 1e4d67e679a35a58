/*
 * Runs a modeless notice around two flags. Load clears the cancel flag at the start of an
 * operation, ShowLines may then change the texts as often as needed, and Close hides the window
 * without destroying it, so it can be used again. A cancel survives later ShowLines calls until
 * the next Load.
 */
#include "app/core/FormWaiting.h"

#include "app/core/AllTexts.h"
#include "app/core/Software.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

FormWaiting::FormWaiting(QWidget* parent) : QDialog(parent) {
    setObjectName("FormWaiting");
    setModal(false);
    // No close box: only the operation that showed the window closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Remark1 = new QLabel(this);
    Remark1->setObjectName("Remark1");
    Remark2 = new QLabel(this);
    Remark2->setObjectName("Remark2");
    for (QLabel* label : {Remark1, Remark2}) {
        QFont bold = label->font();
        bold.setBold(true);
        // Scales the inherited size, so a 10 point font becomes 14 point.
        bold.setPointSizeF(bold.pointSizeF() * 1.4);
        label->setFont(bold);
        label->setWordWrap(true);
    }
    ImageCancel = new QPushButton(this);
    ImageCancel->setObjectName("ImageCancel");
    ImageCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ImageEntreprise);
    bottom->addStretch();
    bottom->addWidget(ImageCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Remark1);
    layout->addWidget(Remark2);
    layout->addLayout(bottom);
    // The click neither hides the window nor stops any work; the caller sees it through
    // DisplayCanceled.
    connect(ImageCancel, &QPushButton::clicked, this, [this] { displayCanceled_ = true; });
}

void FormWaiting::Load() {
    displayCanceled_ = false;
    ImageCancel->show();
    Software::PrepareFormLook(this, "", "");
}

void FormWaiting::ShowLines(const std::string& line1, const std::string& line2) {
    Remark1->setText(line1.empty() ? AllTexts::GetQText(1838) : AllTexts::ToDisplay(line1));
    Remark2->setText(line2.empty() ? AllTexts::GetQText(1839) : AllTexts::ToDisplay(line2));
    // Without text the button shows its icon alone.
    ImageCancel->setText(QString());
    // Needed because an earlier Close hid the button.
    ImageCancel->show();
    show();
    raise();
    activateWindow();
    setFocus();
}

void FormWaiting::Close() {
    ImageCancel->hide();
    closing_ = true;
    hide();
    closing_ = false;
}

void FormWaiting::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // After Close the button is hidden, so a late Escape no longer counts as a cancel. The key
        // is accepted either way, because QDialog would answer it by rejecting the dialog and
        // hiding the window.
        if (!ImageCancel->isHidden()) ImageCancel->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormWaiting::closeEvent(QCloseEvent* event) {
    // The window manager cannot close it; cancelling goes through the button.
    if (!closing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
