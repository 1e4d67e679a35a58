// Every box, question, waiting window and chooser the main program shows goes through this one
// interface: QtUi shows the program's own windows, ScriptedUi (tests) answers from a script so
// that no modal window ever waits for a person.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFont;
class QStatusBar;
class QString;
class QWidget;

// What the program's message box `Remark` is asked to show. Empty texts hide their control:
// line1 / line2 the two labels, noCaption / yesCaption the NO and YES buttons, cancelFlag the
// picture button that serves as OK and Esc; a non-empty password gates YES.
struct RemarkRequest {
    std::string line1;
    std::string line2;
    std::string noCaption;
    std::string yesCaption;
    std::string cancelFlag;
    std::string password;
    QWidget* owner = nullptr;
    bool centreLine1 = false; // the first label centred (the About box)
    bool line2Utf8 = false;   // line2 is UTF-8 text, shown as it stands (not in the code page)
};

struct RemarkResult {
    bool confirmed = false; // YES or the cancel picture button
    bool canceled = false;  // the cancel picture button
};

// One waiting window (`FormWaiting`): modeless, with a cancel button that only sets a flag.
class WaitingWindow {
  public:
    virtual ~WaitingWindow() = default;
    // The window's load step: cancel flag false, cancel button shown.
    virtual void Load() = 0;
    // Shows the two lines, modeless, with the focus.
    virtual void ShowLines(const std::string& line1, const std::string& line2) = 0;
    // Hides the cancel button and closes the window (the flag keeps its value).
    virtual void Close() = 0;
    virtual bool IsShown() const = 0;
    virtual bool DisplayCanceled() const = 0;
};

class UiServices {
  public:
    virtual ~UiServices() = default;

    virtual RemarkResult ShowRemark(const RemarkRequest& request) = 0;
    virtual std::unique_ptr<WaitingWindow> CreateWaitingWindow() = 0;
    // Status bar text: on = show the bar and, when text is not empty, put it in the first panel;
    // off = empty the first panel.
    virtual void SetStatusText(QStatusBar* bar, bool on, const std::string& text) = 0;
    // Folder and file choosers: the chosen path, or empty when cancelled.
    virtual std::string ChooseFolder(QWidget* owner, const std::string& title,
                                     const std::string& startFolder) = 0;
    virtual std::string ChooseOpenFile(QWidget* owner, const std::string& title, const std::string& folder,
                                       const std::string& filter) = 0;
    virtual std::string ChooseSaveFile(QWidget* owner, const std::string& title, const std::string& folder,
                                       const std::string& filter) = 0;
    // A one-line text prompt; hidden echoes '*'. Nothing when cancelled.
    virtual std::optional<std::string> PromptText(QWidget* owner, const std::string& title,
                                                  const std::string& label, bool hidden) = 0;
    // The languages window: the chosen language section, or nothing when cancelled.
    virtual std::optional<std::string> ChooseLanguage(const std::vector<std::string>& languages,
                                                      const std::string& current) = 0;
    // The platform's plain message box with an OK button: only start-up uses it, before the
    // program's own boxes can be trusted (the library, and with it every text, may be missing).
    virtual void ShowPlatformMessage(const std::string& caption, const std::string& text) = 0;
    // The system's Print dialog, then the text printed in the font on the printer chosen there;
    // false when the dialog was cancelled (and by default, where there is no printing).
    virtual bool PrintText(QWidget* owner, const QString& text, const QFont& font);
};

// The program's services (a QtUi unless one was installed).
UiServices& Ui();
// Installs other services (tests: a ScriptedUi); returns the previous ones.
std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> services);
