// A graphic of 1 MB sent by the graphic object over TCP loopback, against the same bytes
// written straight to the same kind of socket in the same run; the ratio is printed at the end.
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/core/TimeModule.h"
#include "app/link/ClassComm.h"
#include "app/link/ClassGeneralComm.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/QtTcpSocketControl.h"
#include "app/objects/ClassGraphic.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kData = 999969; // with its 31-byte header the file is 1,000,000 bytes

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
            if (n > 0) total_ += static_cast<std::size_t>(n);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    int fd_;
    std::atomic<std::size_t> total_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void waitFor(const Sink& sink, std::size_t expected) {
    while (sink.total() < expected)
        TimeModule::Yield();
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
        if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 2) != 0 ||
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
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("connect");
        return fd;
    }
    int acceptOne() const { return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }
};

// The graphic file: ESC "0GV", name, geometry, six-digit size, LF, ESC, data, the upload's end.
std::string GraphicFile() {
    std::string data(kData, '\0');
    for (std::size_t i = 0; i < kData; ++i)
        data[i] = static_cast<char>((i * 131 + 17) & 0xFF);
    return std::string("\x1b") + "0GVBENCH     012340567" + std::to_string(kData) + "\n\x1b" + data + "OK\n\r\n";
}

struct Files {
    fs::path folder;
    std::string graphic;
    std::string bytes; // what goes on the wire: ESC "0" and the file from its third byte
    Files() {
        std::string pattern = (fs::temp_directory_path() / "brevik-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        fs::create_symlink(fs::canonical(fs::path(platform::executableFolder()) / "../bin/libVazi_TVL.so"),
                           folder / "libVazi_TVL.so");
        Software::SetAppPath(folder.string());
        const std::string file = GraphicFile();
        graphic = (folder / "BENCH.VAR").string();
        std::ofstream(graphic, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
        bytes = "\x1b" "0" + file.substr(2, kData + 29);
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void PlainWriteToSocket(benchmark::State& state) {
    const std::string& bytes = TheFiles().bytes;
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
BENCHMARK(PlainWriteToSocket)->Unit(benchmark::kMillisecond)->UseRealTime();

void GraphicObjectSend(benchmark::State& state) {
    Files& files = TheFiles();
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
    ClassGraphic graphic;
    graphic.Initialize_All_Graphic("BENCH", files.graphic);
    std::size_t expected = 0;
    for (auto _ : state) {
        if (!graphic.SendTheGraphic(0, nullptr, nullptr, nullptr, nullptr)) throw std::runtime_error("send");
        expected += files.bytes.size();
        waitFor(*sink, expected);
    }
    CommAllDevices2004::CloseComm();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes.size()));
}
BENCHMARK(GraphicObjectSend)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    const std::string home = fs::temp_directory_path() / ("objects_graphic_home_" + std::to_string(::getpid()));
    fs::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    Software::SetApplicationTitle("BrevikObjectsBench");
    SetUi(std::make_unique<ScriptedUi>());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = reporter.times.find("PlainWriteToSocket/real_time");
    const auto send = reporter.times.find("GraphicObjectSend/iterations:3/real_time");
    if (plain != reporter.times.end() && send != reporter.times.end() && plain->second > 0)
        std::printf("graphic send: %.1f x a plain write of the same bytes\n", send->second / plain->second);
    benchmark::Shutdown();
    fs::remove_all(home);
    return 0;
}
