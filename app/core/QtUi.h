// UiServices on the program's Qt windows.
#pragma once

#include "app/core/UiServices.h"

// Lets code that knows only UiServices reach the real windows. ScriptedUi implements the same
// calls for tests, so a signature changed here has to change there too. The class has no fields of
// its own: the status label, for example, is found again in the bar on each call.
class QtUi : public UiServices {
public:
    RemarkResult ShowRemark(const RemarkRequest& request) override;
    std::unique_ptr<WaitingWindow> CreateWaitingWindow() override;
    void SetStatusText(QStatusBar* bar, bool on, const std::string& text) override;
    // Empty when the user cancels, as with the two file choosers below.
    std::string ChooseFolder(QWidget* owner, const std::string& title, const std::string& startFolder) override;
    std::string ChooseOpenFile(QWidget* owner, const std::string& title, const std::string& folder,
                               const std::string& filter) override;
    std::string ChooseSaveFile(QWidget* owner, const std::string& title, const std::string& folder,
                               const std::string& filter) override;
    std::optional<std::string> PromptText(QWidget* owner, const std::string& title, const std::string& label,
                                          bool hidden) override;
    // No value unless the form reports a change.
    std::optional<std::string> ChooseLanguage(const std::vector<std::string>& languages,
                                              const std::string& current) override;
    void ShowPlatformMessage(const std::string& caption, const std::string& text) override;
    bool PrintText(QWidget* owner, const QString& text, const QFont& font) override;
};
