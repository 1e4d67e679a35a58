// A fresh machine for the start-up and main-window tests: a temporary per-user folder, a
// temporary program folder with the shipped files (and the library unless asked not to),
// scripted boxes and login, and screens that only record what the main window asks of them.
#pragma once

#include "app/core/CoreTestSupport.h"

#include "app/core/ScreenSlots.h"
#include "app/settings/Login.h"
#include "app/shell/MainModule.h"
#include "app/shell/frmMain.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace startuptest {

namespace fs = std::filesystem;

// Login answers from a script; an empty script cancels.
class ScriptedPrompter : public LoginPrompter {
  public:
    // Holds references, so a test can refill the answers after start-up and read the count at any
    // time; both must outlive the prompter.
    explicit ScriptedPrompter(std::deque<std::optional<std::string>>& answers, int& asked)
        : answers_(answers), asked_(asked) {}
    std::string AskLoginPassword(bool& confirmed) override {
        ++asked_;
        // An entry without a value cancels one window, and an empty queue cancels each window from
        // then on. With a password followed by nullopt, the first window is confirmed, the second
        // and third are cancelled.
        confirmed = !answers_.empty() && answers_.front().has_value();
        std::string typed = confirmed ? *answers_.front() : std::string();
        // The entry goes after its text was copied, and a cancelling entry is used up too, so one
        // entry serves exactly one window.
        if (!answers_.empty()) answers_.pop_front();
        return typed;
    }
    bool AskNewValue(const std::string&, std::string&, bool) override { return false; }

  private:
    std::deque<std::optional<std::string>>& answers_;
    int& asked_;
};

// What the fake screens were asked, in order.
struct ScreenLog {
    std::vector<std::string> events;
    bool objectLibraryFills = true;
    // Stays -1 until a dialog is shown, which keeps "never shown" apart from 0, "shown with none
    // open".
    int printerWindowsAtSettings = -1; // open printer windows when the settings dialog showed
};

class FakePrinterList : public QWidget, public PrinterListScreen {
  public:
    explicit FakePrinterList(ScreenLog& log) : log_(log) { log_.events.push_back("list made"); }
    QWidget* Window() override { return this; }
    void FillPrinters() override { log_.events.push_back("FillPrinters"); }

  private:
    ScreenLog& log_;
};

class FakePrinterWindow : public QWidget, public PrinterScreen {
  public:
    explicit FakePrinterWindow(ScreenLog& log) : log_(log) {}
    QWidget* Window() override { return this; }
    void Initialize(int16_t printerNumber) override {
        log_.events.push_back("printer " + std::to_string(printerNumber));
    }

  private:
    ScreenLog& log_;
};

class FakeObjectLibrary : public QWidget, public ObjectLibraryScreen {
  public:
    explicit FakeObjectLibrary(ScreenLog& log) : log_(log) {}
    QWidget* Window() override { return this; }
    void Initialize() override { log_.events.push_back("library Initialize"); }
    bool FillTreeObjects() override {
        log_.events.push_back("library FillTreeObjects");
        return log_.objectLibraryFills;
    }

  private:
    ScreenLog& log_;
};

class FakeSettingsDialog : public SettingsDialogScreen {
  public:
    FakeSettingsDialog(ScreenLog& log, MainWindowSlots& main) : log_(log), main_(main) {}
    void InitializeValues() override { log_.events.push_back("settings InitializeValues"); }
    void ShowModal() override {
        log_.events.push_back("settings ShowModal");
        // The count is taken here and not after the click, because by then the main window may
        // have closed or opened printer windows again.
        log_.printerWindowsAtSettings = main_.PrinterDocumentCount();
    }

  private:
    ScreenLog& log_;
    MainWindowSlots& main_;
};

// Lets windows closed with deferred deletion go.
inline void processDeletions() {
    // Outside a running event loop processEvents does not deliver the DeferredDelete events posted
    // by deleteLater, so they are sent by type first; the second call handles what else is queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

inline std::string shippedFile(const std::string& name) {
    return testsupport::readFile(fs::path(TEST_SOURCE_ROOT) / "resources" / name);
}

// Replaces process-wide state for its lifetime and restores the configuration folder, prompter,
// makers and working directory at the end. Declare it before the window: the fake screens write to
// its log, so they have to be destroyed first.
class Machine {
  public:
    explicit Machine(bool withLibrary = true)
        : program_(withLibrary, shippedFile("Tvl_Lang.ini")), previousCwd_(fs::current_path()) {
        // The value is copied because setenv may invalidate the pointer getenv gave. An unset
        // variable leaves the optional empty, and the destructor then unsets it instead of storing
        // an empty one.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previousConfigHome_ = old;
        ::setenv("XDG_CONFIG_HOME", home_.str().c_str(), 1);
        for (const char* name : {"Brevik.ini", "Brevik_defaults.ini", "Language.INI"})
            testsupport::writeFile(program_ / name, shippedFile(name));
        Software::SetApplicationTitle("Brevik");
        previousPrompter_ =
            Login::SetPrompter(std::make_unique<ScriptedPrompter>(loginAnswers, loginWindows));
        // A copy, taken before the assignments below overwrite the makers in place.
        previousScreens_ = Screens();
        ScreenMakers& makers = Screens();
        makers.printerList = [this](MainWindowSlots&) { return std::make_unique<FakePrinterList>(log); };
        makers.printerWindow = [this](MainWindowSlots&) { return std::make_unique<FakePrinterWindow>(log); };
        makers.objectLibrary = [this](MainWindowSlots&) { return std::make_unique<FakeObjectLibrary>(log); };
        makers.settingsDialog = [this](MainWindowSlots& main) {
            return std::make_unique<FakeSettingsDialog>(log, main);
        };
    }
    ~Machine() {
        // Pending deletions run first, while the log that the fake screens refer to and the
        // replaced makers still exist.
        processDeletions();
        Screens() = previousScreens_;
        Login::SetPrompter(std::move(previousPrompter_));
        if (previousConfigHome_)
            ::setenv("XDG_CONFIG_HOME", previousConfigHome_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        // With an error code the call does not throw on a failed change, for instance when the old
        // directory is gone; an exception leaving a destructor would end the program.
        fs::current_path(previousCwd_, ec);
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // One start of the program with this command line.
    std::unique_ptr<frmMain> Start(const std::string& commandLine = std::string()) {
        auto window = MainModule::Main(commandLine);
        processDeletions();
        return window;
    }
    // Closes the window as the user does and lets it go.
    static void Close(std::unique_ptr<frmMain>& window) {
        // Closing first lets the window's close handling run, which deleting it alone would skip;
        // the caller's pointer is null afterwards.
        window->close();
        processDeletions();
        window.reset();
    }

    ScriptedUi& ui() { return program_.ui(); }
    std::string programPath() const { return program_.path(); }
    fs::path programFile(const std::string& name) const { return program_ / name; }
    const testsupport::TempDir& home() const { return home_; }
    // The settings store of the program's title.
    platform::SettingsStore Store() const { return platform::SettingsStore("Brevik"); }
    bool StoreExists() const { return fs::exists(home_.path() / "Brevik"); }
    int LanguageChoices() {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise; the prompts belong to this Machine
        // and not to one start, so a test with several starts gets their sum.
        for (const auto& p : program_.ui().prompts)
            n += p == "languages";
        return n;
    }

    std::deque<std::optional<std::string>> loginAnswers;
    int loginWindows = 0;
    ScreenLog log;

  private:
    testsupport::TempDir home_;
    coretest::ProgramFolder program_;
    fs::path previousCwd_;
    std::optional<std::string> previousConfigHome_;
    std::unique_ptr<LoginPrompter> previousPrompter_;
    ScreenMakers previousScreens_;
};

} // namespace startuptest
