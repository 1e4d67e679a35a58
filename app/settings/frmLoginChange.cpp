/*
 * Builds the window that changes a password or a name and passes its three boxes to
 * LoginChangeLogic, which decides on them. Start has to run before the window is shown: it gives
 * Logic the present value, and Initialise then fits labels, masking and visible boxes to the mode.
 * OnOk closes the window only when the entries are accepted; the caller then finds the result in
 * Logic.LoginSucceeded and the new value in txtNewPassword.
 */
#include "app/settings/frmLoginChange.h"

#include "app/core/AllTexts.h"
#include "app/core/PasswordMask.h"
#include "app/core/Software.h"
#include "app/settings/frmLogin.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmLoginChange::frmLoginChange(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLoginChange");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The two makers give each widget the window as parent, which leaves its deletion to Qt.
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    const auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(name);
        return b;
    };
    OldPassLabel = label("OldPassLabel");
    NewPassLabel = label("NewPassLabel");
    ConfirPass = label("ConfirPass");
    txtOldPassword = box("txtOldPassword");
    txtNewPassword = box("txtNewPassword");
    txtConfirmPassword = box("txtConfirmPassword");
    Separator = new QFrame(this);
    Separator->setFrameShape(QFrame::HLine);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    ImageEntreprise = label("ImageEntreprise");

    auto* grid = new QGridLayout(this);
    grid->addWidget(ImageEntreprise, 0, 0, 1, 2);
    grid->addWidget(OldPassLabel, 1, 0);
    grid->addWidget(txtOldPassword, 1, 1);
    grid->addWidget(Separator, 2, 0, 1, 2);
    grid->addWidget(NewPassLabel, 3, 0);
    grid->addWidget(txtNewPassword, 3, 1);
    grid->addWidget(ConfirPass, 4, 0);
    grid->addWidget(txtConfirmPassword, 4, 1);
    grid->addWidget(cmdOK, 5, 0);
    grid->addWidget(cmdCancel, 5, 1);

    Software::PrepareFormLook(this, "", "");
    setWindowTitle(AllTexts::GetQText(1415));
    cmdOK->setText(AllTexts::GetQText(304));
    cmdCancel->setText(AllTexts::GetQText(305));
    // Puts the window in password mode until Start chooses one, so the labels are filled and the
    // boxes masked from the beginning.
    Initialise(false);

    connect(cmdOK, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        Logic.LoginSucceeded = false;
        reject();
    });
}

void frmLoginChange::Start(const std::string& presentValue, bool nameMode) {
    txtNewPassword->clear();
    txtConfirmPassword->clear();
    // Also resets LoginSucceeded, so an earlier acceptance can't count for this question.
    Logic.Initialise(presentValue, nameMode);
    // The name survives the call below because Initialise empties this box in password mode only.
    if (nameMode) txtOldPassword->setText(AllTexts::ToDisplay(presentValue));
    Initialise(nameMode);
}

void frmLoginChange::Initialise(bool pbIsItForUserName) {
    // Set here as well because the constructor calls this method without going through
    // Logic.Initialise.
    Logic.lbGlobalItsAPassword = !pbIsItForUserName;
    OldPassLabel->setText(AllTexts::GetQText(pbIsItForUserName ? 1708 : 1704));
    NewPassLabel->setText(AllTexts::GetQText(pbIsItForUserName ? 1709 : 1705));
    ConfirPass->setText(AllTexts::GetQText(1706));
    ConfirPass->setVisible(!pbIsItForUserName);
    txtConfirmPassword->setVisible(!pbIsItForUserName);
    // In name mode the present name is there to be read, not edited.
    txtOldPassword->setEnabled(!pbIsItForUserName);
    for (QLineEdit* b : {txtOldPassword, txtNewPassword, txtConfirmPassword}) {
        // Names need the normal echo set back, as the constructor has already masked all three
        // boxes.
        if (pbIsItForUserName) b->setEchoMode(QLineEdit::Normal);
        else SetMaskCharacter(b, '#');
    }
    if (!pbIsItForUserName) txtOldPassword->clear();
}

void frmLoginChange::OnOk() {
    using Outcome = LoginChangeLogic::OkOutcome;
    const Outcome outcome = Logic.Ok(AllTexts::FromDisplay(txtOldPassword->text()),
                                     AllTexts::FromDisplay(txtNewPassword->text()),
                                     AllTexts::FromDisplay(txtConfirmPassword->text()));
    // Stays null only for an accepted entry, and only then is accept() reached.
    QLineEdit* focus = nullptr;
    if (outcome == Outcome::WrongOldPassword) focus = txtOldPassword;
    if (outcome == Outcome::NewPasswordsDiffer) focus = txtConfirmPassword;
    if (focus) {
        focus->setFocus();
        // The refused text is kept, with the cursor behind its last character; after "abcd" it
        // stands at 4.
        focus->setCursorPosition(static_cast<int>(focus->text().size()));
        return;
    }
    accept();
}
