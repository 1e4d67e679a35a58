// Shared set-up of the main-program core tests: one QApplication for the test program, and a
// program folder of its own with the language file and the library, scripted boxes.
#pragma once

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/LibraryBinder.h"
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "support/TempDir.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>

namespace coretest {

// Every Qt test of this program calls it first; the application lives until the program ends.
inline void ensureQtApp() {
    static int argc = 1;
    static char name[] = "test_app_core";
    static char* argv[] = {name, nullptr};
    // Left to the end of the process on purpose: destroying it among the exit handlers runs after
    // Qt's own static data is gone.
    if (!QCoreApplication::instance()) static_cast<void>(new QApplication(argc, argv));
}

// English texts the tests look for (a subset of the shipped file, with a second language).
inline const char* kLanguageFile = "[AllSettings]\r\n"
                                   "Language=Language1\r\n"
                                   "[Language]\r\n"
                                   "Language1=English\r\n"
                                   "Language2=Deutsch\r\n"
                                   "[Charset]\r\n"
                                   "Language1=0\r\n"
                                   "Language2=238 Central European\r\n"
                                   "[English]\r\n"
                                   "300=Error\r\n"
                                   "307=Yes\r\n"
                                   "308=No\r\n"
                                   "309=Communication error\r\n"
                                   "378=Preview failed\r\n"
                                   "400=Cannot open\r\n"
                                   "401=Cannot write\r\n"
                                   "403=Cannot read\r\n"
                                   "406=File not found\r\n"
                                   "407=File error\r\n"
                                   "1803=Port not available\r\n"
                                   "1807=Serial function failed:\r\n"
                                   "1838=Please wait\r\n"
                                   "1839=Working\r\n"
                                   "[Deutsch]\r\n"
                                   "300=Fehler\r\n"
                                   "307=Ja\r\n";

// A program folder under a temporary folder: the language file, the library beside it (unless
// asked not to), scripted boxes, a settings title of its own. Undone when it ends.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withLibrary = true, const std::string& languageFile = kLanguageFile) {
        ensureQtApp();
        if (!languageFile.empty()) testsupport::writeFile(dir_ / "Tvl_Lang.ini", languageFile);
        if (withLibrary)
            std::filesystem::create_symlink(std::filesystem::path(BREVIK_BIN_DIR) / VaziLibrary::kLibraryFileName,
                                            dir_ / VaziLibrary::kLibraryFileName);
        VaziLibrary::Unload();
        AllTexts::Reset();
        Software::SetAppPath(dir_.str());
        Software::SetExeName("Brevik");
        Software::ResetIdentity();
        Software::SetApplicationTitle("BrevikCoreTest");
        auto scripted = std::make_unique<ScriptedUi>();
        ui_ = scripted.get();
        previous_ = SetUi(std::move(scripted));
        Displays::ForgetSharedWaitingWindow();
        ErrorMng::ClearPendingFailure();
    }
    ~ProgramFolder() {
        Displays::ForgetSharedWaitingWindow();
        SetUi(std::move(previous_));
        AllTexts::Reset();
        VaziLibrary::Unload();
        ErrorMng::ClearPendingFailure();
        Software::SetAppPath("");
        Software::SetExeName("");
        Software::ResetIdentity();
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    ScriptedUi& ui() { return *ui_; }
    std::string path() const { return dir_.str() + "/"; }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    testsupport::TempDir dir_;
    ScriptedUi* ui_ = nullptr; // owned by the installed services until the folder ends
    std::unique_ptr<UiServices> previous_;
};

} // namespace coretest
