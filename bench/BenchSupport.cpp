/*
 * Sets up the files, sockets and timings that benchmark programs work with. WriteImageStore builds
 * a tree of image folders through WriteBytes and Padded, and returns the paths in reading order. A
 * Sink drains a descriptor on its own thread, sharing only two atomics with its owner, while
 * Loopback must be constructed before its port has a value to connect to. After the runs, the map
 * filled by RatioReporter goes from RunBenchmarks to TimeOf and PrintRatio.
 */
#include "bench/BenchSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace benchsupport {

fs::path MakeTempFolder() {
    // mkdtemp overwrites the six X's in place, so the string must be writable and holds the real
    // folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "brevik-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

namespace {

// The program's folder goes, with all the runs left in it, when the program ends.
struct FolderRemovedAtExit {
    const std::string path = MakeTempFolder().string();
    ~FolderRemovedAtExit() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

} // namespace

const std::string& ProgramFolder() {
    // Built on the first call and destroyed at normal exit, so the returned reference holds until
    // then.
    static const FolderRemovedAtExit folder;
    return folder.path;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Padded(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string CommandLine(const std::string& body) {
    // The literal is split because a hex escape takes every hex digit after it: "\x1b0" would be
    // read as one number.
    return "\x1b"
           "0" +
           body + "\r\n";
}

std::vector<fs::path> WriteImageStore(const fs::path& store, int images, int directories) {
    fs::create_directories(store);
    const std::string esc = "\x1b", soh = "\x01", stx = "\x02";
    std::string z9 = esc + "Z91";
    for (const char* f : {"TX-200", "5.12", "120", "300", "20", "45", "4000000", "1250000", "123456",
                          "S0,Ready", "", "FORMAT1", ""})
        z9 += soh + f + stx;
    z9 += "OK\n\r\n";
    std::string zh;
    const char* kinds[] = {"4", "6", "3"};
    // Both arrays are indexed by o % 3, so the listing and the object files agree: OBJ4 gets kind
    // "6" and the file OBJ4.VAR.
    const char* extensions[] = {".FRM", ".VAR", ".TTF_SFP"};
    for (int o = 0; o < 10; ++o)
        zh += "\"OBJ" + std::to_string(o) + "\"" + kinds[o % 3] + "\r\n";
    zh += "OK\r\n";
    std::string zx, zy;
    for (int v = 0; v < 40; ++v)
        zx += esc + "0XSYSVAR" + std::to_string(v) + " " + std::to_string(v * 7) + "\n";
    for (int v = 0; v < 20; ++v)
        zy += esc + "0XPMECA" + std::to_string(v) + " " + std::to_string(v * 3) + "\n";

    std::vector<fs::path> readFiles;
    std::map<std::string, std::vector<std::string>> sections;
    for (int d = 0; d < directories; ++d)
        sections["FunctionGet"].push_back("Line " + std::to_string(d));
    for (int i = 1; i <= images; ++i) {
        const std::string name = "Data" + Padded(i, 3);
        const std::string section =
            i <= 100 ? "FunctionGet" : "FunctionGet\\Line " + std::to_string(i % directories);
        sections[section].push_back("Printer " + std::to_string(i) + " before service," + name);
        const fs::path image = store / name;
        fs::create_directories(image);
        const std::pair<const char*, const std::string*> requests[] = {
            {"Esc_Z9.Req", &z9}, {"Esc_ZH.Req", &zh}, {"Esc_ZX.Req", &zx}, {"Esc_ZY.Req", &zy}};
        for (const auto& [file, bytes] : requests) {
            WriteBytes(image / file, *bytes);
            readFiles.push_back(image / file);
        }
        for (int o = 0; o < 10; ++o)
            WriteBytes(image / ("OBJ" + std::to_string(o) + extensions[o % 3]), "object");
    }
    std::string index;
    // The map yields sections in name order, which puts the root "FunctionGet" ahead of its longer
    // "FunctionGet\Line" names. Keys restart at 1 in each section.
    for (const auto& [section, values] : sections) {
        if (!index.empty()) index += "\r\n";
        index += "[" + section + "]\r\n";
        for (std::size_t k = 0; k < values.size(); ++k)
            index += std::to_string(k + 1) + "=" + values[k] + "\r\n";
    }
    WriteBytes(store / "data.ini", index);
    readFiles.insert(readFiles.begin(), store / "data.ini");
    return readFiles;
}

// thread_ is the last member declared, so the descriptor and both atomics are initialised before
// run() can touch them.
Sink::Sink(int fd) : fd_(fd), thread_([this] { run(); }) {}

Sink::~Sink() {
    // The flag must be set before the join, or the thread would never end. Closing waits for the
    // join so that run() never polls a closed or reused descriptor.
    stop_ = true;
    thread_.join();
    ::close(fd_);
}

void Sink::run() {
    char buf[65536];
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ even when nothing arrives.
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        // End of file, or EIO from a pseudo-terminal whose other side is closed, makes poll return
        // at once; the short sleep keeps the loop from spinning while it waits for stop_.
        if (n > 0)
            total_ += static_cast<std::size_t>(n);
        else if (n == 0 || errno == EIO)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Loopback::Loopback() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still 0, which lets the system pick one; getsockname then writes the
    // chosen port back into addr.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 2) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port = ntohs(addr.sin_port);
}

Loopback::~Loopback() {
    ::close(listener);
}

int Loopback::connectClient() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("connect");
    return fd;
}

int Loopback::acceptOne() const {
    // Blocks until a connection is waiting. The kernel completes connections into the listen
    // queue, so one thread can call connectClient first and this afterwards. The caller owns the
    // returned descriptor.
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

int ConnectLocal(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SendAll(int fd, const std::string& bytes) {
    for (std::size_t off = 0; off < bytes.size();) {
        // send may take only part: if 60 of 100 bytes go, the next call starts at offset 60.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the program.
        const ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("send");
        off += static_cast<std::size_t>(n);
    }
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    // Aggregates such as mean and median are left out. With repetitions under one name, the last
    // one's time stays. Times are in each benchmark's own unit, so a ratio needs both in the same
    // unit.
    for (const auto& run : runs)
        if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
}

std::map<std::string, double> RunBenchmarks(int& argc, char** argv) {
    // Initialize removes the flags it recognises, so the caller's argc and argv keep only the
    // rest.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.times;
}

double TimeOf(const std::map<std::string, double>& times, const std::string& prefix) {
    // The first match is by name order, not run order: for "Turn/", "Turn/1280" comes before
    // "Turn/640".
    for (const auto& [name, time] : times)
        if (name.rfind(prefix, 0) == 0) return time;
    return 0;
}

void PrintRatio(const std::map<std::string, double>& times, const char* slow, const char* plain) {
    const auto a = times.find(slow), b = times.find(plain);
    // Names must match in full here, unlike in TimeOf. If a filter left one out, nothing is
    // printed.
    if (a != times.end() && b != times.end() && b->second > 0)
        std::printf("%s / %s = %.1f\n", slow, plain, a->second / b->second);
}

} // namespace benchsupport
