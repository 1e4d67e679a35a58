// Pieces the benchmark programs share: a temporary folder, plain reads and writes to time the
// real work against, a loopback socket with a reader on the far end, a printer-image store on
// disk, and a run that keeps each benchmark's time so a program can print its ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace benchsupport {

// A new folder "brevik-bench-XXXXXX" under the temporary directory; aborts if none can be made.
std::filesystem::path MakeTempFolder();

// One such folder for the whole program, made on first use (the emulator benchmarks' files) and
// removed with all in it when the program ends.
const std::string& ProgramFolder();

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// value in at least width digits, zero-padded.
std::string Padded(int value, int width);

// One printer command line: ESC "0", the body, CR LF.
std::string CommandLine(const std::string& body);

// A store of printer images as the printer upload leaves it: image i is "DataNNN" with four
// request files and ten object files; the first 100 sit in the root, the rest in `directories`
// directories, all named in data.ini. Returns what a listing reads: data.ini, then every
// request file.
std::vector<std::filesystem::path> WriteImageStore(const std::filesystem::path& store, int images,
                                                   int directories);

// Takes every byte that arrives on one descriptor and counts it; closes it when done.
class Sink {
  public:
    explicit Sink(int fd);
    ~Sink();
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    std::size_t total() const { return total_.load(); }

  private:
    void run();
    int fd_;
    std::atomic<std::size_t> total_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A listening socket on 127.0.0.1 with a port of the system's choosing.
struct Loopback {
    int listener = -1;
    uint16_t port = 0;
    Loopback();
    ~Loopback();
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;
    int connectClient() const;
    int acceptOne() const;
};

// A plain TCP connection to 127.0.0.1:port, or -1.
int ConnectLocal(uint16_t port);

// Sends all of bytes on a connected socket; throws if the socket refuses.
void SendAll(int fd, const std::string& bytes);

// Keeps each benchmark's time per iteration so ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    std::map<std::string, double> times;
};

// Initialises Google Benchmark from the command line, runs the chosen benchmarks through a
// RatioReporter and returns their times by name.
std::map<std::string, double> RunBenchmarks(int& argc, char** argv);

// The time of the first benchmark whose name starts with prefix, or 0.
double TimeOf(const std::map<std::string, double>& times, const std::string& prefix);

// Prints "slow / plain = R" when both ran.
void PrintRatio(const std::map<std::string, double>& times, const char* slow, const char* plain);

} // namespace benchsupport
