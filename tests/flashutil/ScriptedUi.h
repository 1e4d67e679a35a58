// Boxes, file choosers and dialogs of the utility, scripted: nothing modal waits in a test.
#pragma once

#include "flashutil/LadrinUi.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace flashtest {

// Tests queue fileAnswers and set onDialog first, then check what was recorded. Only messages is
// guarded by mutex_; the other members must be used from one thread.
class ScriptedUi : public ladrin::LadrinUi {
  public:
    struct Shown {
        std::string caption;
        std::string text;
    };
    void message(QWidget*, const std::string& caption, const std::string& text) override {
        std::lock_guard g(mutex_);
        messages.push_back({caption, text});
    }
    // Answers go out in the order queued; a queued nullopt and an empty queue both act as Cancel.
    std::optional<std::string> chooseFile(QWidget*, const ladrin::FileRequest& r) override {
        requests.push_back(r);
        if (fileAnswers.empty()) return std::nullopt;
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }
    // Does not run the dialog's event loop: it notes the title, lets onDialog act and returns 0,
    // which is QDialog::Rejected.
    int runDialog(QDialog& d) override {
        dialogs.push_back(d.windowTitle().toStdString());
        if (onDialog) onDialog(d);
        return 0;
    }
    // A copy, so the caller may read it while further messages arrive.
    std::vector<Shown> shown() {
        std::lock_guard g(mutex_);
        return messages;
    }

    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<ladrin::FileRequest> requests;
    std::vector<std::string> dialogs;
    std::function<void(QDialog&)> onDialog;

  private:
    std::mutex mutex_;
    std::vector<Shown> messages;
};

} // namespace flashtest
