// Loading a 256 KB HEX file into the unit over a pseudo-terminal (the fake unit reading it)
// against a plain write() of the same bytes: what the byte-by-byte sending costs. The line
// itself would need 86.8 us a byte (10 bits at 115200 baud).
#include "fakes/FakeFlashUnit.h"
#include "flashutil/HexFile.h"
#include "flashutil/SerialUnitLink.h"
#include "flashutil/TransferEngine.h"
#include "platform/FdIo.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

class QuietView : public ladrin::TransferView {
  public:
    void setStep(const std::string&) override {}
    void setAction(const std::string&) override {}
    void setUnitType(const std::string&) override {}
    void appendCommandChar(char) override {}
    void appendCommandText(const std::string&) override {}
    void appendResponse(const std::string&) override {}
    void message(const std::string&, const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

// 256 KB of Intel HEX records of 32 data bytes, CR LF line ends.
const std::string& hexFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "ladrin_send_bench.hex").string();
        std::ofstream out(p, std::ios::binary);
        static const char* d = "0123456789ABCDEF";
        std::size_t written = 0;
        for (unsigned addr = 0; written < 256 * 1024; addr += 32) {
            std::string line = ":20";
            for (int s = 12; s >= 0; s -= 4)
                line += d[((addr & 0xFFFF) >> s) & 15];
            line += "00";
            for (int i = 0; i < 32; ++i) {
                unsigned b = (addr + static_cast<unsigned>(i) * 7) & 0xFF;
                line += d[b >> 4];
                line += d[b & 15];
            }
            line += "00\r\n";
            out << line;
            written += line.size();
        }
        return p;
    }();
    return path;
}

std::size_t sentBytes() {
    auto lines = ladrin::ReadTransferLines(hexFile());
    std::size_t n = 0;
    for (const auto& l : *lines)
        n += l.size();
    return n;
}

void BM_SendHexFile(benchmark::State& state) {
    fakes::FakeFlashUnit unit;
    QuietView view;
    std::atomic<bool> stop{false};
    ladrin::SerialUnitLink link(view, stop);
    if (link.openPort(unit.slavePath(), false) != ladrin::SerialUnitLink::OpenResult::Open) {
        state.SkipWithError("pseudo-terminal does not open");
        return;
    }
    ladrin::TransferEngine engine(link, view, stop, nullptr);
    const std::size_t bytes = sentBytes();
    for (auto _ : state) {
        if (!engine.loadFileToRam(hexFile())) state.SkipWithError("load failed");
    }
    link.closePort();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["us_per_byte"] =
        benchmark::Counter(static_cast<double>(bytes) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SendHexFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWrite(benchmark::State& state) {
    // The unit only reads here: its answers to the stray command letters would fill the line.
    fakes::FakeFlashUnitKnobs quiet;
    quiet.silent = true;
    fakes::FakeFlashUnit unit(quiet);
    int fd = ::open(unit.slavePath().c_str(), O_RDWR | O_NOCTTY);
    std::string bytes;
    const auto lines = ladrin::ReadTransferLines(hexFile());
    for (const auto& l : *lines)
        bytes += l;
    for (auto _ : state)
        platform::writeAll(fd, bytes.data(), bytes.size());
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["us_per_byte"] =
        benchmark::Counter(static_cast<double>(bytes.size()) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
