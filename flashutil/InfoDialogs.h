// The About and Help dialogs, and what an unknown command-line option shows.
#pragma once

#include "flashutil/LadrinUi.h"

#include <QDialog>

namespace ladrin {

// A dialog that closes only through its buttons: Esc and the close box do nothing.
class ButtonOnlyDialog : public QDialog {
  public:
    using QDialog::QDialog;

  protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;
};

class HelpDialog : public ButtonOnlyDialog {
  public:
    explicit HelpDialog(QWidget* owner = nullptr);
    static QStringList texts();
};

class AboutDialog : public ButtonOnlyDialog {
  public:
    AboutDialog(LadrinUi& ui, QWidget* owner);
    // HELP: the Help dialog over this one; when it closes, this one closes too.
    void showHelp();

  private:
    LadrinUi& ui_;
};

// "Unknown Option '/x'", then the Help dialog, both without an owner.
void ShowUnknownOption(LadrinUi& ui, char letter);

} // namespace ladrin
