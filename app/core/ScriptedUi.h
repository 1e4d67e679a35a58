// UiServices for tests: every box is answered from a script and recorded, nothing is shown.
#pragma once

#include "app/core/UiServices.h"

#include <QString>

#include <deque>
#include <functional>
#include <utility>

// What one scripted waiting window shows; shared between the window and the script so that a
// test can read it and press cancel (canceled = true) while an operation runs.
struct ScriptedWaitingState {
    bool shown = false;
    bool canceled = false;
    bool cancelButtonShown = false;
    std::string line1;
    std::string line2;
};

class ScriptedWaitingWindow : public WaitingWindow {
public:
    explicit ScriptedWaitingWindow(std::shared_ptr<ScriptedWaitingState> state) : state_(std::move(state)) {}
    void Load() override;
    void ShowLines(const std::string& line1, const std::string& line2) override;
    void Close() override;
    bool IsShown() const override { return state_->shown; }
    bool DisplayCanceled() const override { return state_->canceled; }

private:
    std::shared_ptr<ScriptedWaitingState> state_;
};

class ScriptedUi : public UiServices {
public:
    // How the user closes the next Remark box. Yes is refused by the password gate unless
    // typedPassword equals the password; the box then closes with its close box.
    struct RemarkAnswer {
        enum Action { Yes, No, Cancel, CloseBox } action = CloseBox;
        std::string typedPassword;
    };

    RemarkResult ShowRemark(const RemarkRequest& request) override;
    std::unique_ptr<WaitingWindow> CreateWaitingWindow() override;
    void SetStatusText(QStatusBar* bar, bool on, const std::string& text) override;
    std::string ChooseFolder(QWidget* owner, const std::string& title, const std::string& startFolder) override;
    std::string ChooseOpenFile(QWidget* owner, const std::string& title, const std::string& folder,
                               const std::string& filter) override;
    std::string ChooseSaveFile(QWidget* owner, const std::string& title, const std::string& folder,
                               const std::string& filter) override;
    std::optional<std::string> PromptText(QWidget* owner, const std::string& title, const std::string& label,
                                          bool hidden) override;
    std::optional<std::string> ChooseLanguage(const std::vector<std::string>& languages,
                                              const std::string& current) override;
    void ShowPlatformMessage(const std::string& caption, const std::string& text) override;
    // Prints to the PDF file the script names next; "" or an empty script cancels the dialog.
    bool PrintText(QWidget* owner, const QString& text, const QFont& font) override;

    // Script: answers taken front first; an empty queue answers CloseBox / "" / nothing.
    std::deque<RemarkAnswer> remarkAnswers;
    std::deque<std::string> folderAnswers;
    std::deque<std::string> fileAnswers;
    std::deque<std::optional<std::string>> textAnswers;
    std::deque<std::optional<std::string>> languageAnswers;
    // Called for every Remark before it is answered (a test may change the script there).
    std::function<void(const RemarkRequest&)> onRemark;
    std::deque<std::string> printAnswers;

    // Record of what was shown.
    std::vector<RemarkRequest> remarks;
    std::vector<std::string> statusTexts; // "ON:<text>" / "OFF:"
    std::vector<std::string> prompts;     // titles of text prompts and choosers
    std::vector<std::string> folderStarts; // the folder each folder chooser opened on
    std::vector<std::shared_ptr<ScriptedWaitingState>> waitingWindows; // every window created
    std::vector<std::pair<std::string, std::string>> platformMessages; // caption, text
    std::vector<QString> printedTexts; // what went to a printer
};
