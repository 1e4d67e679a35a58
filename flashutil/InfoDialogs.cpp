/*
 * Builds the help and about dialogs and reports an unknown command-line letter. Both dialogs
 * ignore Esc and the close box, so the user leaves them by their buttons, which lead to accept().
 * The help dialog is run through the LadrinUi interface rather than by its own exec(), so whatever
 * implements that interface decides how it is shown.
 */
#include "flashutil/InfoDialogs.h"

#include "flashutil/TransferEngine.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ladrin {

void ButtonOnlyDialog::closeEvent(QCloseEvent* event) {
    // An ignored close event leaves the window open; the buttons take the other way, through
    // accept().
    event->ignore();
}

QStringList HelpDialog::texts() {
    return {
        "Ladrin may be invoked from the command line with the following format:\n Ladrin "
        "[/pCOMx:][/ffilename.ext][/Bx][/nx]",
        "/pCOMx:\t\tSpecify communications port\n\t\tExample: /p COM2:",
        "/fFilename.ext\tSpecify file to transfer\n\t\tExample: /f myapp.hex",
        "/nx\t\tSpecify network(RS485) interface\n\t\tUse '+' for RS485 or '-' to force RS232\n\t\tExample: "
        "/n+",
        "/Bx\t\tForce Slow Speed transfer\n\t\tUse '-' to force slow speed or '+' for fast\n\t\tExample: /B-",
    };
}

HelpDialog::HelpDialog(QWidget* owner) : ButtonOnlyDialog(owner) {
    setWindowTitle("Ladrin Help Screen");
    auto* layout = new QVBoxLayout(this);
    for (const QString& t : texts()) {
        auto* label = new QLabel(t, this);
        // By default a label guesses the format from its text; plain text keeps the tabs and line
        // breaks as written.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    auto* ok = new QPushButton("OK", this);
    ok->setAccessibleName("OK");
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::AboutDialog(LadrinUi& ui, QWidget* owner) : ButtonOnlyDialog(owner), ui_(ui) {
    setWindowTitle("About Ladrin");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Ladrin v1.01 - A file transfer program for the KDX/KXRN", this));
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    auto* help = new QPushButton("HELP", this);
    ok->setAccessibleName("OK");
    help->setAccessibleName("HELP");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &AboutDialog::showHelp);
}

void AboutDialog::showHelp() {
    HelpDialog help(this);
    // help is a local, so runDialog must not return while it is still in use. Its result does not
    // matter: this dialog is accepted either way.
    ui_.runDialog(help);
    accept();
}

void ShowUnknownOption(LadrinUi& ui, char letter) {
    std::string text = "Unknown Option '/";
    // A zero letter means there is none to show, and the text then reads '/' without a NUL inside
    // it.
    if (letter != '\0') text.push_back(letter);
    text += "'\t";
    ui.message(nullptr, kCaption, text);
    HelpDialog help(nullptr);
    ui.runDialog(help);
}

} // namespace ladrin
