/*
 * Builds one dialog that serves as message, question and password prompt. The constructor creates
 * every control and hides most of them; Prepare then shows what a request needs, and must run
 * before exec(). The button handlers leave their answer in DisplayConfirmed and DisplayCanceled,
 * which the caller reads after the box has closed. Closing it by the title bar touches neither
 * flag, so both stay false.
 */
#include "app/core/Remark.h"

#include "app/core/AllTexts.h"
#include "app/core/PasswordMask.h"
#include "app/core/Software.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Remark::Remark(QWidget* parent) : QDialog(parent) {
    setObjectName("Remark");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);

    Remark1 = new QLabel(this);
    Remark1->setObjectName("Remark1");
    QFont larger = Remark1->font();
    // Scales the style's own size, so 10 points become 12.5.
    larger.setPointSizeF(larger.pointSizeF() * 1.25);
    larger.setBold(true);
    Remark1->setFont(larger);
    Remark1->setWordWrap(true);
    Remark2 = new QLabel(this);
    Remark2->setObjectName("Remark2");
    Remark2->setWordWrap(true);

    FramePassword = new QGroupBox(this);
    FramePassword->setObjectName("FramePassword");
    txtPassword = new QLineEdit(FramePassword);
    txtPassword->setObjectName("txtPassword");
    // One "*" for each typed character, whatever the style's own mask character is.
    SetMaskCharacter(txtPassword, '*');
    auto* frameLayout = new QVBoxLayout(FramePassword);
    frameLayout->addWidget(txtPassword);

    CmdYES = new QPushButton(this);
    CmdYES->setObjectName("CmdYES");
    CmdYES->setDefault(true);
    CmdNO = new QPushButton(this);
    CmdNO->setObjectName("CmdNO");
    // With auto-default off, NO does not become the default button when it takes the focus; YES
    // keeps that role.
    CmdNO->setAutoDefault(false);
    ImageCancel = new QPushButton(this);
    ImageCancel->setObjectName("ImageCancel");
    ImageCancel->setAutoDefault(false);
    ImageCancel->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImageEntreprise);
    buttons->addStretch();
    buttons->addWidget(CmdNO);
    buttons->addWidget(CmdYES);
    buttons->addWidget(ImageCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Remark1);
    layout->addWidget(Remark2);
    layout->addWidget(FramePassword);
    layout->addLayout(buttons);

    connect(CmdYES, &QPushButton::clicked, this, &Remark::onYes);
    connect(CmdNO, &QPushButton::clicked, this, &Remark::onNo);
    connect(ImageCancel, &QPushButton::clicked, this, &Remark::onCancel);
    connect(txtPassword, &QLineEdit::textChanged, this, &Remark::onPasswordChanged);

    // The load step.
    DisplayConfirmed = false;
    DisplayCanceled = false;
    CmdNO->hide();
    CmdYES->hide();
    ImageCancel->show();
    GlobPassToGet.clear();
    FramePassword->hide();
    FramePassword->setTitle(AllTexts::GetQText(1703));
    // Has to come after the controls are made: it looks up the label named "ImageEntreprise" among
    // the children to put the logo on it.
    Software::PrepareFormLook(this, "", "");
}

// Starts by showing all three buttons, then hides those the request leaves out. A caption or line
// that is empty means that its control is not wanted.
void Remark::Prepare(const RemarkRequest& request) {
    CmdNO->show();
    CmdYES->show();
    ImageCancel->show();
    if (!request.password.empty())
        InitialisePassword(request.password);
    else
        FramePassword->hide();
    auto setOrHide = [](auto* control, const std::string& text) {
        if (text.empty()) {
            control->hide();
        } else {
            control->setText(AllTexts::ToDisplay(text));
            control->show();
        }
    };
    setOrHide(Remark1, request.line1);
    Remark1->setAlignment(request.centreLine1 ? Qt::AlignHCenter : Qt::AlignLeft);
    setOrHide(Remark2, request.line2);
    if (request.line2Utf8 && !request.line2.empty()) Remark2->setText(QString::fromStdString(request.line2));
    setOrHide(CmdNO, request.noCaption);
    setOrHide(CmdYES, request.yesCaption);
    // The flag is only tested for being empty; its text is not shown, and the button carries just
    // its icon.
    if (request.cancelFlag.empty()) ImageCancel->hide();
    ImageCancel->setText(QString());
}

void Remark::InitialisePassword(const std::string& password) {
    GlobPassToGet = password;
    FramePassword->show();
    // The field is still empty, so YES starts disabled and onPasswordChanged enables it on a
    // match.
    CmdYES->setEnabled(false);
}

void Remark::onPasswordChanged() {
    // Compares in the program's byte coding, the form in which the password was given. Typing one
    // character too many disables YES again.
    CmdYES->setEnabled(AllTexts::FromDisplay(txtPassword->text()) == GlobPassToGet);
}

void Remark::onYes() {
    // Checks the password once more, so that the box cannot be confirmed on the state of the
    // button alone. A mismatch leaves it open.
    if (!GlobPassToGet.empty() && AllTexts::FromDisplay(txtPassword->text()) != GlobPassToGet) return;
    DisplayConfirmed = true;
    accept();
}

void Remark::onNo() {
    DisplayConfirmed = false;
    reject();
}

// Cancel sets both flags, so a caller must look at DisplayCanceled before it takes
// DisplayConfirmed for a YES.
void Remark::onCancel() {
    DisplayConfirmed = true;
    DisplayCanceled = true;
    accept();
}

// Handles Esc and Enter before QDialog sees them, since QDialog would close the box on Esc even
// when no cancel button is offered.
void Remark::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc is the cancel picture button's key; without that button it does nothing.
        if (!ImageCancel->isHidden()) ImageCancel->click();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !CmdYES->isHidden()) {
        // While the password does not match, Enter is swallowed and the box stays open.
        if (CmdYES->isEnabled()) CmdYES->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
