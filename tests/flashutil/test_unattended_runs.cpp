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

#include <filesystem>
#include <future>
#include <optional>

using namespace flashtest;
using namespace std::chrono_literals;
using fakes::FakeFlashUnit;
using fakes::FakeFlashUnitKnobs;

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct RunResult {
    int exitCode = -1; // -1: killed after the time limit
    std::string standardError;
    Clock::time_point exited;
    std::optional<Clock::time_point> message; // when standard error first held the awaited text
};

// Runs Ladrin with its own settings folder; never waits longer than the limit.
RunResult runLadrin(const std::vector<std::string>& args, const std::string& home,
                    std::chrono::seconds limit = 40s, const std::string& awaited = "Ladrin: ") {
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
    const auto end = Clock::now() + limit;
    int status = 0;
    for (;;) {
        if (!r.message && testsupport::readFile(errFile).find(awaited) != std::string::npos)
            r.message = Clock::now();
        if (waitpid(pid, &status, WNOHANG) == pid) {
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            break;
        }
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    r.exited = Clock::now();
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

namespace {

// The silence time-out of the runs below, and what the bound after a failing reply allows for
// polling and the process's own exit.
constexpr auto kSilence = 3s;
constexpr auto kMargin = 750ms;

using At = FakeFlashUnitKnobs::At;

// One unattended run against a unit of its own, with a settings folder of its own.
struct UnitRun {
    std::string name;
    FakeFlashUnitKnobs knobs;
    std::string file;
    std::string message; // a text standard error must hold
    // The waits the run may still go through once the unit went wrong, each ending one time-out
    // after its own start at the latest.
    int waits = 1;
    std::unique_ptr<testsupport::TempDir> home;
    std::unique_ptr<FakeFlashUnit> unit;
    RunResult result;
};

// Runs them all, a few at a time: the bounds are about the program, not about a crowded machine.
void runAll(std::vector<UnitRun>& runs, std::size_t together = 6) {
    for (std::size_t first = 0; first < runs.size(); first += together) {
        std::vector<std::future<RunResult>> batch;
        const std::size_t last = std::min(runs.size(), first + together);
        for (std::size_t i = first; i < last; ++i) {
            UnitRun& r = runs[i];
            r.home = std::make_unique<testsupport::TempDir>();
            r.unit = std::make_unique<FakeFlashUnit>(r.knobs);
            std::filesystem::create_directories(r.home->path() / "LADRIN");
            platform::SettingsStore::onFile(r.home->str() + "/LADRIN/settings.ini")
                .write("1.00", "CommandLineSilenceSeconds", "3");
            std::vector<std::string> args = {"/p", r.unit->slavePath(), "/f", r.file};
            batch.push_back(std::async(std::launch::async, [args, home = r.home->str(), awaited = r.message] {
                return runLadrin(args, home, 40s, awaited);
            }));
        }
        for (std::size_t i = first; i < last; ++i)
            runs[i].result = batch[i - first].get();
    }
}

std::chrono::milliseconds between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from);
}

UnitRun unitRun(const char* name, const std::string& file, const char* message,
                const std::function<void(FakeFlashUnitKnobs&)>& set) {
    UnitRun r;
    r.name = name;
    r.file = file;
    r.message = message;
    set(r.knobs);
    return r;
}

// An image as Intel HEX: extended linear address records where a segment begins, records of
// recordSize bytes that never cross a 64 KB segment, the end record.
std::string intelHex(const std::string& image, std::uint32_t address, std::size_t recordSize, bool crlf) {
    std::string out;
    auto record = [&](unsigned type, unsigned offset, std::string_view data) {
        std::string r = hexRecord(type, offset, std::vector<unsigned>(data.begin(), data.end()));
        if (crlf) r.insert(r.size() - 1, "\r");
        out += r;
    };
    std::uint32_t segment = 0xFFFFFFFF;
    for (std::size_t at = 0; at < image.size();) {
        const std::uint32_t here = address + static_cast<std::uint32_t>(at);
        if (here >> 16 != segment) {
            segment = here >> 16;
            const char upper[] = {static_cast<char>(segment >> 8), static_cast<char>(segment & 0xFF)};
            record(4, 0, std::string_view(upper, 2));
        }
        const std::size_t toSegmentEnd = 0x10000 - (here & 0xFFFF);
        const std::size_t n = std::min({recordSize, image.size() - at, toSegmentEnd});
        record(0, here & 0xFFFF, std::string_view(image).substr(at, n));
        at += n;
    }
    record(1, 0, {});
    return out;
}

} // namespace

TEST(UnattendedRun, UnitGoingWrongEndsTheRunByTheSilenceTimeOutOfItsWaits) {
    testsupport::TempDir shared;
    const std::string hex = objcopyHex(shared.path());
    ASSERT_FALSE(hex.empty());
    const char* anyMessage = "Ladrin: ";
    const char* noReply = "Ladrin: No reply from unit.";
    const char* lineGone = "Ladrin: Unable to write to port";
    std::vector<UnitRun> runs;
    runs.push_back(unitRun("silent unit", hex, noReply, [](auto& k) { k.silent = true; }));
    runs.push_back(unitRun("stops in the data", hex, noReply, [](auto& k) { k.silentFrom = ':'; }));
    runs.push_back(unitRun("stops at the flash write", hex, noReply, [](auto& k) { k.silentFrom = '!'; }));
    // Noise at every wait for a prompt or a reply from the wake-up to the write's acknowledgement:
    // the byte that starts it and how much of the unit's answer still comes first. A prompt's
    // count runs out on the noise and the run goes on to the next wait (waits: how many). The
    // permission command "0F" carries an 'F' before the speed command's (skip: bytes let pass).
    struct Noise {
        const char* wait;
        unsigned char from;
        std::size_t keep;
        int waits = 1;
        int skip = 0;
    };
    for (const Noise& n :
         {Noise{"wake-up prompt", ' ', 0}, Noise{"'?' of the permission", 'R', 0},
          Noise{"space of the permission", 'R', 1}, Noise{"'=' of the permission", 'R', 2},
          Noise{"permission value", '0', 2}, Noise{"prompt after the value", '0', 5, 3},
          Noise{"identification", 'z', 0, 2}, Noise{"prompt after the type", 'z', 3, 2},
          Noise{"answer to the speed command", 'F', 0, 1, 1}, Noise{"prompt at the fast speed", 'F', 1, 2, 1},
          Noise{"ready for data", 'L', 0}, Noise{"unit's sum", ':', 0}, Noise{"write started", '!', 0},
          Noise{"write acknowledged", '!', 5}}) {
        runs.push_back(unitRun(n.wait, hex, anyMessage, [n](auto& k) {
            k.noiseFrom = n.from;
            k.noiseKeep = n.keep;
            k.noiseFromSkip = n.skip;
        }));
        runs.back().waits = n.waits;
    }
    runs.push_back(unitRun("hangs up at the wake-up", hex, lineGone, [](auto& k) { k.closeFrom = ' '; }));
    runs.push_back(unitRun("hangs up at the permission", hex, lineGone, [](auto& k) { k.closeFrom = 'R'; }));
    runs.push_back(unitRun("hangs up in the data", hex, lineGone, [](auto& k) { k.closeFrom = ':'; }));
    runs.push_back(unitRun("hangs up at the flash write", hex, lineGone, [](auto& k) { k.closeFrom = '!'; }));
    runAll(runs);
    for (UnitRun& r : runs) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.result.exitCode, 1) << r.result.standardError;
        EXPECT_NE(r.result.standardError.find(r.message), std::string::npos) << r.result.standardError;
        auto wrong = r.unit->withModel([](fakes::FakeFlashUnitModel& m) { return m.wentWrong(); });
        ASSERT_TRUE(wrong) << "the unit went wrong; " << r.result.standardError;
        // Loose on purpose (a crowded machine is slow): what it proves is that the run ends by
        // itself, by the time-outs of its waits.
        const auto took = between(*wrong, r.result.exited);
        EXPECT_LE(took, 3 * r.waits * kSilence) << took.count() << " ms";
        if (r.message == std::string(lineGone)) {
            EXPECT_LT(took, kSilence) << "noticed at once, not by the time-out";
        }
    }
}

TEST(UnattendedRun, FailingReplyEndsTheRunWithinASecondOfItsMessage) {
    testsupport::TempDir shared;
    const std::string hex = objcopyHex(shared.path());
    ASSERT_FALSE(hex.empty());
    auto error = [](const char* code, At at) {
        return [code, at](FakeFlashUnitKnobs& k) {
            k.errorCode = code;
            k.errorAt = at;
        };
    };
    std::vector<UnitRun> runs;
    runs.push_back(unitRun("X 00 to the permission query", hex, "Ladrin: Write not allowed.",
                           error("X 00", At::Permission)));
    runs.push_back(
        unitRun("X 00 to the load", hex, "Ladrin: Write not allowed.", error("X 00", At::LoadCommand)));
    runs.push_back(
        unitRun("X 01 after the data", hex, "Ladrin: Improper EOL or BOL.", error("X 01", At::AfterData)));
    runs.push_back(unitRun("X 02 after the data", hex,
                           "Ladrin: ABORT detected or\nimproper ASCII in line header.",
                           error("X 02", At::AfterData)));
    runs.push_back(unitRun("X 03 to the write", hex, "Ladrin: ABORT detected orimproper ASCII in line.",
                           error("X 03", At::WriteCommand)));
    runs.push_back(
        unitRun("X 04 after the data", hex, "Ladrin: Checksum improper.", error("X 04", At::AfterData)));
    runs.push_back(unitRun("permission refused", hex, "Ladrin: Flash write disabled.",
                           [](auto& k) { k.permission = "70"; }));
    runs.push_back(unitRun("wrong sum", hex, "Ladrin: Checksum error.\nExpected 0x",
                           [](auto& k) { k.rightSum = false; }));
    runs.push_back(unitRun("missing sum", hex, "Ladrin: Checksum error.\nExpected 0x",
                           [](auto& k) { k.bareAck = true; }));
    runAll(runs);
    for (UnitRun& r : runs) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.result.exitCode, 1) << r.result.standardError;
        EXPECT_NE(r.result.standardError.find(r.message), std::string::npos) << r.result.standardError;
        EXPECT_EQ(r.result.standardError.find('\r'), std::string::npos) << "plain lines";
        ASSERT_TRUE(r.result.message);
        const auto took = between(*r.result.message, r.result.exited);
        EXPECT_LE(took, 1s + kMargin) << took.count() << " ms";
    }
}

TEST(UnattendedRun, FolderOrMalformedHexIsRefusedBeforeTheUnitHearsAnything) {
    testsupport::TempDir files;
    const std::string data = ":0400000001020304F2\n";
    const std::string end = ":00000001FF\n";
    auto write = [&](const char* name, const std::string& text) {
        testsupport::writeFile(files / name, text);
        return (files / name).string();
    };
    std::filesystem::create_directories(files / "folder.hex");
    std::filesystem::create_directories(files / "folder.pg");
    struct Case {
        const char* name;
        std::string path;
        std::string message;
    };
    auto line2 = [](const std::string& path) { return "Line 2 of " + path + " is not a valid HEX record."; };
    std::vector<Case> cases = {
        {"folder as HEX file", (files / "folder.hex").string(), ""},
        {"folder as paged project", (files / "folder.pg").string(), ""},
        {"record checksum", write("sum.hex", data + ":0400040001020304EF\n" + end), ""},
        {"pair not hexadecimal", write("pair.hex", data + ":04000400010X0304EE\n" + end), ""},
        {"record type 06", write("type.hex", data + ":00000006FA\n" + end), ""},
        {"overlapping records", write("overlap.hex", data + ":0400020005060708E0\n" + end), ""},
        {"past the segment end", write("segment.hex", data + ":04FFFE0001020304F5\n" + end), ""},
        {"missing end record", write("noend.hex", data), ""},
        {"no data records", write("nodata.hex", "; empty\n" + end), ""},
    };
    cases[0].message = "File " + cases[0].path + " not found.";
    cases[1].message = "File " + cases[1].path + " not found.";
    for (std::size_t i = 2; i <= 6; ++i)
        cases[i].message = line2(cases[i].path);
    cases[7].message = "File " + cases[7].path + " has no end record.";
    cases[8].message = "File " + cases[8].path + " has no data records.";
    std::vector<UnitRun> runs;
    for (const Case& c : cases) {
        UnitRun r;
        r.name = c.name;
        r.file = c.path;
        r.message = "Ladrin: " + c.message + "\n";
        runs.push_back(std::move(r));
    }
    runAll(runs);
    for (UnitRun& r : runs) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.result.exitCode, 1);
        EXPECT_NE(r.result.standardError.find(r.message), std::string::npos) << r.result.standardError;
        r.unit->withModel([](fakes::FakeFlashUnitModel& m) {
            EXPECT_EQ(m.receivedText(), "") << "not even the wake-up, nor 'L'";
        });
    }
}

TEST(UnattendedRun, SoundHexFilesStillFlashByteForByte) {
    testsupport::TempDir files;
    // 4 KB that cross a 64 KB segment: both record lengths meet the segment's end.
    std::string image;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        image.push_back(static_cast<char>(seed >> 16));
    }
    testsupport::writeFile(files / "image.bin", image);
    std::vector<UnitRun> runs;
    for (std::size_t size : {16, 64}) {
        for (bool crlf : {false, true}) {
            const std::string name = std::to_string(size) + "-byte records" + (crlf ? ", CR LF" : ", LF");
            const auto path = files / (std::to_string(size) + (crlf ? "crlf" : "lf") + ".hex");
            testsupport::writeFile(path, intelHex(image, 0xFA00, size, crlf));
            // The outside reader takes the file for this very image.
            const std::string back = path.string() + ".bin";
            ASSERT_EQ(
                std::system(("objcopy -I ihex -O binary '" + path.string() + "' '" + back + "'").c_str()), 0);
            ASSERT_TRUE(testsupport::readFile(back) == image) << name;
            UnitRun r;
            r.name = name;
            r.file = path.string();
            runs.push_back(std::move(r));
        }
    }
    runAll(runs);
    for (UnitRun& r : runs) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.result.exitCode, 0) << r.result.standardError;
        const std::string sent = withoutCr(testsupport::readFile(r.file));
        r.unit->withModel([&](fakes::FakeFlashUnitModel& m) {
            ASSERT_EQ(m.loads().size(), 1u);
            EXPECT_TRUE(m.loads()[0] == sent) << "byte for byte";
        });
    }
}
