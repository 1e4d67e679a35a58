// File-send throughput of the printer link over TCP loopback and over a pseudo-terminal, each
// against a plain copy of the same bytes: in memory, and written straight to the same socket or
// line; over TCP also against the road of a file send without the link layer (128-byte blocks,
// each after the send-complete of the one before). A reader thread on the other end takes
// everything as fast as it comes. The ratios are printed at the end.
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/CommSerial.h"
#include "app/settings/CSettingsStore.h"
#include "app/settings/ClassComm.h"
#include "app/settings/ClassGeneralComm.h"
#include "bench/BenchLink.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

using benchsupport::LoopbackLink;
using benchsupport::Sink;
using benchsupport::WaitFor;

std::string payload(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + 17) & 0xFF);
    return s;
}

std::string writeFile(const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("link_send_" + std::to_string(::getpid()) +
                                                                "_" + std::to_string(bytes.size()) + ".bin");
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

struct PtyPair {
    int master = -1;
    std::string slavePath;
    PtyPair() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
            ::ptsname_r(master, name, sizeof name))
            throw std::runtime_error("cannot create a pseudo-terminal");
        slavePath = name;
    }
};

void setRaw(int fd) {
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
}

void CopyInMemory(benchmark::State& state) {
    const std::string bytes = payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string copy = bytes;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(CopyInMemory)->Arg(64 << 10)->Arg(1 << 20);

void TcpPlainWrite(benchmark::State& state) {
    const std::string bytes = payload(static_cast<std::size_t>(state.range(0)));
    benchsupport::PlainSocketWrite(state, bytes);
}
BENCHMARK(TcpPlainWrite)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void TcpRoadWrite(benchmark::State& state) {
    const std::string bytes = payload(static_cast<std::size_t>(state.range(0)));
    benchsupport::RoadSocketWrite(state, bytes);
}
BENCHMARK(TcpRoadWrite)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void TcpLinkSendFile(benchmark::State& state) {
    const std::string bytes = payload(static_cast<std::size_t>(state.range(0)));
    const std::string file = writeFile(bytes);
    const LoopbackLink tcp;
    std::size_t expected = 0;
    for (auto _ : state) {
        if (CommAllDevices2004::SendFile(file, 0, 0, 0) != CommAllDevices2004::kFileSent)
            throw std::runtime_error("send file");
        expected += bytes.size();
        tcp.WaitFor(expected);
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(TcpLinkSendFile)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void PtyPlainWrite(benchmark::State& state) {
    const std::string bytes = payload(static_cast<std::size_t>(state.range(0)));
    PtyPair pty;
    const int slave = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    setRaw(slave);
    Sink sink(pty.master);
    std::size_t expected = 0;
    for (auto _ : state) {
        for (std::size_t off = 0; off < bytes.size();) {
            const ssize_t n = ::write(slave, bytes.data() + off, bytes.size() - off);
            if (n <= 0) throw std::runtime_error("write");
            off += static_cast<std::size_t>(n);
        }
        expected += bytes.size();
        benchsupport::WaitPlain(sink, expected);
    }
    ::close(slave);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(PtyPlainWrite)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void PtyLinkSendFile(benchmark::State& state) {
    const std::string bytes = payload(static_cast<std::size_t>(state.range(0)));
    const std::string file = writeFile(bytes);
    PtyPair pty;
    {
        // The line starts raw, as the printer's side would have it.
        const int keep = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        setRaw(keep);
        ::close(keep);
    }
    Sink sink(pty.master);
    settingsio::WriteText(CommSerial::kDeviceSection, "COM5", pty.slavePath);
    ClassGeneralComm general;
    general.SetDefaultValues();
    ClassComm link;
    link.SetDefaultValues();
    link.GlobTypeCommunication = ClassComm::kTypeSerial;
    link.cCommSerialPort.NumPort = 5;
    if (!CommAllDevices2004::OpenComm(link, &general, nullptr, nullptr, 0)) throw std::runtime_error("open");
    std::size_t expected = 0;
    for (auto _ : state) {
        if (CommAllDevices2004::SendFile(file, 0, 0, 0) != CommAllDevices2004::kFileSent)
            throw std::runtime_error("send file");
        expected += bytes.size();
        WaitFor(sink, expected);
    }
    CommAllDevices2004::CloseComm();
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(PtyLinkSendFile)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Settings of a bench of its own, in a folder of its own; no windows.
    const std::string home =
        std::filesystem::temp_directory_path() / ("link_send_home_" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    Software::SetApplicationTitle("BrevikLinkBench");
    SetUi(std::make_unique<ScriptedUi>());

    const auto times = benchsupport::RunBenchmarks(argc, argv);
    benchsupport::PrintRatio(times, "TcpLinkSendFile/1048576/iterations:5/real_time",
                             "TcpRoadWrite/1048576/real_time");
    benchsupport::PrintRatio(times, "TcpLinkSendFile/1048576/iterations:5/real_time",
                             "TcpPlainWrite/1048576/real_time");
    benchsupport::PrintRatio(times, "PtyLinkSendFile/1048576/real_time", "PtyPlainWrite/1048576/real_time");
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
    return 0;
}
