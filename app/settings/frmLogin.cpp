/*
 * Builds the login window and supplies the prompter that runs it and the change window. Each
 * question creates a new window, runs it with exec() and then reads its flag and text box, so
 * nothing typed carries over to the next question. In the login window only the OK button sets
 * LoginSucceeded to true.
 */
#include "app/settings/frmLogin.h"

#include "app/core/AllTexts.h"
#include "app/core/PasswordMask.h"
#include "app/core/Software.h"
#include "app/settings/frmLoginChange.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class WindowLoginPrompter : public LoginPrompter {
public:
    std::string AskLoginPassword(bool& confirmed) override {
        // A local window outlives exec(), which only hides it on closing, so its flag and text can
        // still be read below.
        frmLogin window;
        window.txtPassword->clear();
        window.exec();
        confirmed = window.LoginSucceeded;
        // The text is returned after Cancel too; the caller has to look at confirmed before using
        // it.
        return AllTexts::FromDisplay(window.txtPassword->text());
    }

    bool AskNewValue(const std::string& presentValue, std::string& newValue, bool nameMode) override {
        frmLoginChange window;
        // Has to come before exec(), since it sets the mode and the value that the OK button
        // checks against.
        window.Start(presentValue, nameMode);
        window.exec();
        // Leaves newValue untouched unless the entries were accepted.
        if (!window.Logic.LoginSucceeded) return false;
        newValue = AllTexts::FromDisplay(window.txtNewPassword->text());
        return true;
    }
};

} // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLogin");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Each widget gets the window as its parent, so Qt deletes it with the window and the plain
    // pointers need no delete.
    PasswordLabel = new QLabel(this);
    PasswordLabel->setObjectName("PasswordLabel");
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName("txtPassword");
    SetMaskCharacter(txtPassword, '*');
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName("cmdOK");
    // Lets Enter in the password box act as OK.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ImageEntreprise);
    layout->addWidget(PasswordLabel);
    layout->addWidget(txtPassword);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    Software::PrepareFormLook(this, "", "");
    setWindowTitle(AllTexts::GetQText(1415));
    cmdOK->setText(AllTexts::GetQText(304));
    cmdCancel->setText(AllTexts::GetQText(305));
    PasswordLabel->setText(AllTexts::GetQText(1703));
    // Esc and the close box run neither button handler, so this starting value is the answer they
    // leave.
    LoginSucceeded = false;

    // Esc and the close box reject the dialog: both count as Cancel.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        LoginSucceeded = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        LoginSucceeded = false;
        reject();
    });
}

std::unique_ptr<LoginPrompter> MakeWindowLoginPrompter() { return std::make_unique<WindowLoginPrompter>(); }
