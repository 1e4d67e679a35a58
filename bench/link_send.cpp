// File-send throughput of the printer link over TCP loopback and over a pseudo-terminal, each
// against a plain copy of the same bytes: in memory, and written straight to the same socket or
// line. A reader thread on the other end takes everything as fast as it comes.
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/core/TimeModule.h"
#include "app/link/ClassComm.h"
#include "app/link/ClassGeneralComm.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/CommSerial.h"
#include "app/link/QtTcpSocketControl.h"
#include "app/settings/CSettingsStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Takes every byte that arrives on one descriptor and counts it.
class Sink {
  public:
    explicit Sink(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~Sink() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::size_t total() const { return total_.load(); }

  private:
    void run() {
        char buf[65536];
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                total_ += static_cast<std::size_t>(n);
            else if (n == 0 || errno == EIO)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    int fd_;
    std::atomic<std::size_t> total_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Lets the program's event loop run until the sink has everything.
void waitFor(const Sink& sink, std::size_t expected) {
    while (sink.total() < expected)
        TimeModule::Yield();
}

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

struct Loopback {
    int listener = -1;
    uint16_t port = 0;
    Loopback() {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener, 2) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port = ntohs(addr.sin_port);
    }
    ~Loopback() { ::close(listener); }
    int connectClient() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("connect");
        return fd;
    }
    int acceptOne() const { return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }
};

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
    Loopback loop;
    const int client = loop.connectClient();
    Sink sink(loop.acceptOne());
    std::size_t expected = 0;
    for (auto _ : state) {
        for (std::size_t off = 0; off < bytes.size();) {
            const ssize_t n = ::send(client, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("send");
            off += static_cast<std::size_t>(n);
        }
        expected += bytes.size();
        waitFor(sink, expected);
    }
    ::close(client);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(TcpPlainWrite)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();

void TcpLinkSendFile(benchmark::State& state) {
    const std::string bytes = payload(static_cast<std::size_t>(state.range(0)));
    const std::string file = writeFile(bytes);
    Loopback loop;
    QtTcpSocketControl control;
    ClassGeneralComm general;
    general.SetDefaultValues();
    ClassComm link;
    link.SetDefaultValues();
    link.GlobTypeCommunication = ClassComm::kTypeTcpIp;
    link.cCommTcpIpPort.SetValues(loop.port, "127.0.0.1");
    CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, general, nullptr, &control);
    std::unique_ptr<Sink> sink;
    std::thread acceptor([&] { sink = std::make_unique<Sink>(loop.acceptOne()); });
    if (!CommAllDevices2004::OpenComm(link, &general, nullptr, nullptr, 0)) throw std::runtime_error("open");
    acceptor.join();
    std::size_t expected = 0;
    for (auto _ : state) {
        if (CommAllDevices2004::SendFile(file, 0, 0, 0) != CommAllDevices2004::kFileSent)
            throw std::runtime_error("send file");
        expected += bytes.size();
        waitFor(*sink, expected);
    }
    CommAllDevices2004::CloseComm();
    std::filesystem::remove(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(TcpLinkSendFile)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
        waitFor(sink, expected);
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
        waitFor(sink, expected);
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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
    return 0;
}
