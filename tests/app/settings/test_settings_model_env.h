// A program folder and a settings store of its own for one test: the library and a fixture
// language file in a fresh folder, the shipped defaults (optional), a fresh application title,
// scripted boxes and scripted login windows.
#pragma once

#include "app/core/AllTexts.h"
#include "app/settings/CSettingsStore.h"
#include "app/settings/Login.h"
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

// The login windows answered from a script; what they were asked is recorded.
class ScriptedLoginPrompter : public LoginPrompter {
public:
    struct Answer {
        std::string typed;
        bool ok = true;
    };
    std::deque<Answer> loginAnswers; // empty queue: Cancel
    int loginWindowsShown = 0;

    std::string AskLoginPassword(bool& confirmed) override {
        ++loginWindowsShown;
        if (loginAnswers.empty()) {
            confirmed = false;
            return std::string();
        }
        Answer a = loginAnswers.front();
        loginAnswers.pop_front();
        confirmed = a.ok;
        return a.typed;
    }
    bool AskNewValue(const std::string&, std::string&, bool) override { return false; }
};

class SettingsTestEnv {
public:
    // The fixtures live with the settings tests; the link tests use them too.
    static std::filesystem::path FixtureFolder() {
        return std::filesystem::path(TEST_SOURCE_ROOT) / "tests" / "app" / "settings" / "data";
    }

    explicit SettingsTestEnv(bool withShippedDefaults = true) {
        namespace fs = std::filesystem;
        fs::create_symlink(fs::path(BREVIK_BIN_DIR) / "libVazi_TVL.so", folder_ / "libVazi_TVL.so");
        fs::copy_file(FixtureFolder() / "h5_Tvl_Lang.ini", folder_ / "Tvl_Lang.ini");
        if (withShippedDefaults)
            fs::copy_file(FixtureFolder() / "h5_Brevik_defaults.ini", folder_ / "Brevik_defaults.ini");
        Software::SetAppPath(folder_.str());
        static std::atomic<int> counter{0};
        title_ = "BrevikH5Test" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        Software::SetApplicationTitle(title_);
        AllTexts::Reset();
        auto ui = std::make_unique<ScriptedUi>();
        ui_ = ui.get();
        previousUi_ = SetUi(std::move(ui));
        auto prompter = std::make_unique<ScriptedLoginPrompter>();
        prompter_ = prompter.get();
        previousPrompter_ = Login::SetPrompter(std::move(prompter));
        settingsio::TakeFailures();
    }

    ~SettingsTestEnv() {
        Login::SetPrompter(std::move(previousPrompter_));
        SetUi(std::move(previousUi_));
        std::error_code ec;
        std::filesystem::remove_all(platform::settingsFolder(title_), ec);
        AllTexts::Reset();
        Software::SetAppPath(std::string());
    }

    SettingsTestEnv(const SettingsTestEnv&) = delete;
    SettingsTestEnv& operator=(const SettingsTestEnv&) = delete;

    const std::string& folder() const { return folderText_ = folder_.str() + "/"; }
    const std::string& title() const { return title_; }
    platform::SettingsStore store() const { return platform::SettingsStore(title_); }
    std::string storeFileText() const { return testsupport::readFile(store().filePath()); }
    ScriptedUi& ui() { return *ui_; }
    ScriptedLoginPrompter& prompter() { return *prompter_; }

private:
    testsupport::TempDir folder_;
    mutable std::string folderText_;
    std::string title_;
    ScriptedUi* ui_ = nullptr;
    ScriptedLoginPrompter* prompter_ = nullptr;
    std::unique_ptr<UiServices> previousUi_;
    std::unique_ptr<LoginPrompter> previousPrompter_;
};
