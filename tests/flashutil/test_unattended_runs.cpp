// Ladrin started from a script: it ends by itself, 0 only after "Done", 1 with the reason on
// standard error otherwise, and it writes no setting.
#include "FlashTestSupport.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

using namespace flashtest;
using namespace std::chrono_literals;
using fakes::FakeFlashUnit;
using fakes::FakeFlashUnitKnobs;

extern char** environ;

namespace {

struct RunResult {
    int exitCode = -1; // -1: killed after the time limit
    std::string standardError;
};

// Runs Ladrin with its own settings folder; never waits longer than the limit.
RunResult runLadrin(const std::vector<std::string>& args, const std::string& home,
                    std::chrono::seconds limit = 40s) {
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + home, "HOME=" + home,
                                    "PATH=/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<std::string> argv = {std::string(BREVIK_BIN_DIR) + "/Ladrin"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv, cenv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);
    const std::string errFile = home + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    RunResult r;
    int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            break;
        }
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    r.standardError = testsupport::readFile(errFile);
    return r;
}

struct Case {
    const char* name;
    FakeFlashUnitKnobs knobs;
    enum class File { Hex, Missing, RelativePage } file = File::Hex;
    enum class Port { Unit, Missing, PlainFile, ComName } port = Port::Unit;
    bool rs485 = false;
    int exitCode = 1;
    const char* message = "";
};

FakeFlashUnitKnobs knobs(std::function<void(FakeFlashUnitKnobs&)> f) {
    FakeFlashUnitKnobs k;
    f(k);
    return k;
}

} // namespace

TEST(UnattendedRun, EndsWithTheOutcomeAsExitCodeAndTheReasonOnStandardError) {
    using At = FakeFlashUnitKnobs::At;
    const std::vector<Case> cases = {
        {"RS-232 done", {}, Case::File::Hex, Case::Port::Unit, false, 0, ""},
        {"RS-485 done", knobs([](auto& k) { k.echo = true; }), Case::File::Hex, Case::Port::Unit, true, 0,
         ""},
        {"port named COM7:", {}, Case::File::Hex, Case::Port::ComName, false, 0, ""},
        {"missing port",
         {},
         Case::File::Hex,
         Case::Port::Missing,
         false,
         1,
         "Ladrin: Specified port NOT found!"},
        {"not a tty",
         {},
         Case::File::Hex,
         Case::Port::PlainFile,
         false,
         1,
         "Ladrin: Unable to configure port"},
        {"missing file", {}, Case::File::Missing, Case::Port::Unit, false, 1, "missing.hex not found."},
        {"permission refused", knobs([](auto& k) { k.permission = "70"; }), Case::File::Hex, Case::Port::Unit,
         false, 1, "Ladrin: Flash write disabled."},
        {"wrong sum", knobs([](auto& k) { k.rightSum = false; }), Case::File::Hex, Case::Port::Unit, false, 1,
         "Ladrin: Checksum error.\nExpected 0x"},
        {"X 02", knobs([](auto& k) { k.errorCode = "X 02", k.errorAt = At::AfterData; }), Case::File::Hex,
         Case::Port::Unit, false, 1, "Ladrin: ABORT detected or\nimproper ASCII in line header."},
        {"silent unit", knobs([](auto& k) { k.silent = true; }), Case::File::Hex, Case::Port::Unit, false, 1,
         "Ladrin: No reply from unit."},
        {"RS-485 without echo",
         {},
         Case::File::Hex,
         Case::Port::Unit,
         true,
         1,
         "Ladrin: No reply from unit."},
        {"relative page path",
         {},
         Case::File::RelativePage,
         Case::Port::Unit,
         false,
         1,
         "ERROR!: Page 2 file specification needs a full path!"},
    };
    testsupport::TempDir shared;
    const std::string hex = objcopyHex(shared.path());
    ASSERT_FALSE(hex.empty());
    const std::string sent = withoutCr(testsupport::readFile(hex));

    struct Running {
        std::unique_ptr<testsupport::TempDir> home;
        std::unique_ptr<FakeFlashUnit> unit;
        std::string settingsBefore;
        std::future<RunResult> result;
    };
    std::vector<Running> runs;
    for (const Case& c : cases) {
        Running r;
        r.home = std::make_unique<testsupport::TempDir>();
        r.unit = std::make_unique<FakeFlashUnit>(c.knobs);
        const std::string settingsFile = r.home->str() + "/LADRIN/settings.ini";
        std::filesystem::create_directories(r.home->path() / "LADRIN");
        auto store = platform::SettingsStore::onFile(settingsFile);
        store.write("1.00", "CommandLineSilenceSeconds", "2");
        store.write("1.00", "COM7", r.unit->slavePath());
        store.write("1.00", "Port", "/dev/stored-port-not-used");
        r.settingsBefore = testsupport::readFile(settingsFile);
        std::string file = hex;
        if (c.file == Case::File::Missing) file = r.home->str() + "/missing.hex";
        if (c.file == Case::File::RelativePage) {
            file = r.home->str() + "/project.pg";
            testsupport::writeFile(file, hex + "\n\nmyapp.hex\n");
        }
        std::string port = r.unit->slavePath();
        if (c.port == Case::Port::Missing) port = r.home->str() + "/no-such-tty";
        if (c.port == Case::Port::PlainFile) port = hex;
        if (c.port == Case::Port::ComName) port = "COM7:";
        std::vector<std::string> args = {"/p", port, "/f", file};
        if (c.rs485) args.push_back("/n+");
        r.result =
            std::async(std::launch::async, [args, home = r.home->str()] { return runLadrin(args, home); });
        runs.push_back(std::move(r));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        RunResult got = runs[i].result.get();
        EXPECT_EQ(got.exitCode, c.exitCode) << got.standardError;
        if (c.exitCode == 0) {
            EXPECT_EQ(got.standardError.find("Ladrin:"), std::string::npos) << got.standardError;
            runs[i].unit->withModel([&](fakes::FakeFlashUnitModel& m) {
                ASSERT_EQ(m.loads().size(), 1u);
                EXPECT_EQ(m.loads()[0], sent);
            });
        } else {
            EXPECT_NE(got.standardError.find(c.message), std::string::npos) << got.standardError;
        }
        EXPECT_EQ(testsupport::readFile(runs[i].home->str() + "/LADRIN/settings.ini"), runs[i].settingsBefore)
            << "a command-line run writes no setting";
        if (c.file == Case::File::RelativePage)
            runs[i].unit->withModel(
                [](fakes::FakeFlashUnitModel& m) { EXPECT_TRUE(m.erasedPages().empty()); });
    }
}
