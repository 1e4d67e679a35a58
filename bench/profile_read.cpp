// Reads through the profile engine against a plain read of the same file's bytes:
//  - one text of a full language file (eight sections of 2,500 texts, about 900 KB), the
//    first read (parse and index) and later reads (answered from the index);
//  - one key at the end of 16 MB of empty lines, and of 16 MB of short keys;
//  - the network names of a 1 MB and an 8 MB names file.
// Counters: time_ratio is the mean time of one operation over the mean time of a plain read
// of the file; peak_ratio and kept_ratio are the most heap the operation took at one moment,
// and what stays held after it, over the file's size.
#include "bench/BenchSupport.h"
#include "platform/Profile.h"
#include "platform/ProfileCache.h"
#include "vazi/commands/NetworkNames.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <sstream>
#include <string>
#include <unistd.h>

// Heap use of the whole program, for the memory counters.
namespace {
std::atomic<long long> heapNow{0};
std::atomic<long long> heapPeak{0};

void* counted(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    const long long now = heapNow += static_cast<long long>(malloc_usable_size(p));
    long long peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void uncounted(void* p) {
    if (!p) return;
    heapNow -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
} // namespace

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}

namespace {

namespace profile = platform::profile;
namespace detail = platform::profile::detail;

std::string scratchFolder() {
    return benchsupport::ProgramFolder();
}

// Written once per run; its times put an hour back, as for a file installed long ago.
std::string makeFile(const std::string& name, const std::string& bytes) {
    const std::string path = scratchFolder() + "/" + name;
    if (!std::filesystem::exists(path)) {
        std::ofstream(path, std::ios::binary) << bytes;
        const auto old = std::filesystem::last_write_time(path) - std::chrono::hours(1);
        std::filesystem::last_write_time(path, old);
    }
    return path;
}

std::string languageFile() {
    std::string bytes;
    for (int s = 0; s < 8; ++s) {
        bytes += "[Language" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 2500; ++k)
            bytes += std::to_string(k + 300) + "=Text " + std::to_string(k + 300) + " of language " +
                     std::to_string(s) + " on the screen\r\n";
        bytes += "\r\n";
    }
    return makeFile("Tvl_Lang.ini", bytes);
}

std::string emptyLinesFile() {
    std::string bytes;
    for (int i = 0; i < 8 * 1024 * 1024; ++i)
        bytes += "\r\n";
    bytes += "[Last]\r\nKey=found\r\n";
    return makeFile("empty-lines.ini", bytes);
}

std::string shortKeysFile() {
    std::string bytes = "[Keys]\r\n";
    for (int i = 0; bytes.size() < 16u * 1024 * 1024; ++i)
        bytes += "k" + std::to_string(i) + "=1\r\n";
    bytes += "Key=found\r\n";
    return makeFile("short-keys.ini", bytes);
}

std::string namesFile(std::size_t size) {
    std::string bytes = "[Net]\r\n";
    for (int n = 1; n <= 99; ++n)
        bytes += "PrinterName" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=Line " +
                 std::to_string(n) + "\r\n";
    for (int i = 0; bytes.size() < size; ++i)
        bytes += "Comment" + std::to_string(i) + "=some text of the network list\r\n";
    const std::string folder = scratchFolder() + "/names" + std::to_string(size);
    std::filesystem::create_directories(folder);
    makeFile("names" + std::to_string(size) + "/KTV2.NWK", bytes);
    return folder;
}

// Into a fresh buffer each time, as a first read has to.
double secondsOfPlainRead(const std::string& file) {
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRounds = 20;
    for (int i = 0; i < kRounds; ++i) {
        std::string bytes;
        detail::readWholeFile(file, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

// Runs the operation each iteration; `fresh` makes every iteration a first read.
template <class Op> void measure(benchmark::State& state, const std::string& file, bool fresh, Op&& op) {
    const double plain = secondsOfPlainRead(file);
    detail::forgetFile(file);
    const long long fileSize = static_cast<long long>(std::filesystem::file_size(file));
    long long peak = 0, kept = 0;
    double total = 0;
    long long rounds = 0;
    if (!fresh) op(); // later reads: the file is parsed before timing starts
    for (auto _ : state) {
        if (fresh) detail::forgetFile(file);
        const long long before = heapNow.load();
        heapPeak = before;
        const auto start = std::chrono::steady_clock::now();
        op();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++rounds;
        peak = std::max(peak, heapPeak.load() - before);
        kept = std::max(kept, heapNow.load() - before);
    }
    detail::forgetFile(file);
    state.counters["time_ratio"] = total / static_cast<double>(rounds) / plain;
    state.counters["plain_read_us"] = plain * 1e6;
    if (fresh) {
        state.counters["peak_ratio"] = static_cast<double>(peak) / static_cast<double>(fileSize);
        state.counters["kept_ratio"] = static_cast<double>(kept) / static_cast<double>(fileSize);
    }
    state.counters["file_kb"] = static_cast<double>(fileSize) / 1024.0;
}

void PlainReadOfLanguageFile(benchmark::State& state) {
    const std::string file = languageFile();
    for (auto _ : state) {
        std::string bytes;
        detail::readWholeFile(file, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(PlainReadOfLanguageFile)->Unit(benchmark::kMicrosecond);

// The same bytes through a C++ stream, as the engine read files before it kept an index.
void StreamReadOfLanguageFile(benchmark::State& state) {
    const std::string file = languageFile();
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        benchmark::DoNotOptimize(ss.str());
    }
}
BENCHMARK(StreamReadOfLanguageFile)->Unit(benchmark::kMicrosecond);

void FirstTextOfLanguageFile(benchmark::State& state) {
    const std::string file = languageFile();
    measure(state, file, true,
            [&] { benchmark::DoNotOptimize(profile::readString(file, "Language7", "2799", "")); });
}
BENCHMARK(FirstTextOfLanguageFile)->Unit(benchmark::kMicrosecond);

void LaterTextOfLanguageFile(benchmark::State& state) {
    const std::string file = languageFile();
    int key = 0;
    measure(state, file, false, [&] {
        key = (key + 997) % 2500;
        benchmark::DoNotOptimize(profile::readString(file, "Language7", std::to_string(key + 300), ""));
    });
}
BENCHMARK(LaterTextOfLanguageFile)->Unit(benchmark::kMicrosecond);

void KeyAfter16MBOfEmptyLines(benchmark::State& state) {
    const std::string file = emptyLinesFile();
    measure(state, file, true,
            [&] { benchmark::DoNotOptimize(profile::readString(file, "Last", "Key", "")); });
}
BENCHMARK(KeyAfter16MBOfEmptyLines)->Unit(benchmark::kMillisecond);

void KeyAfter16MBOfShortKeys(benchmark::State& state) {
    const std::string file = shortKeysFile();
    measure(state, file, true,
            [&] { benchmark::DoNotOptimize(profile::readString(file, "Keys", "Key", "")); });
}
BENCHMARK(KeyAfter16MBOfShortKeys)->Unit(benchmark::kMillisecond);

void NetworkNamesOfLargeFile(benchmark::State& state) {
    const std::string folder = namesFile(static_cast<std::size_t>(state.range(0)) * 1024 * 1024);
    const std::string file = vazi::network::NetworkFilePath(folder);
    vazi::network::NameList list;
    measure(state, file, true, [&] { vazi::network::NetworkNamesRead(folder, 0, "Net", list); });
}
BENCHMARK(NetworkNamesOfLargeFile)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
