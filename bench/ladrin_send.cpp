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

// 256 KB of Intel HEX records of 32 data bytes and their end record, CR LF line ends.
const std::string& hexFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "ladrin_send_bench.hex").string();
        std::ofstream out(p, std::ios::binary);
        static const char* d = "0123456789ABCDEF";
        std::size_t written = 0;
        auto hexByte = [](std::string& line, unsigned b) {
            line += d[(b >> 4) & 15];
            line += d[b & 15];
        };
        for (unsigned addr = 0; written < 256 * 1024; addr += 32) {
            std::string line = ":";
            if ((addr & 0xFFFF) == 0) {
                // Each 64 KB segment opens with its extended linear address.
                const unsigned segment = addr >> 16;
                line += "02000004";
                hexByte(line, segment >> 8);
                hexByte(line, segment);
                hexByte(line, (0x100 - ((2 + 4 + (segment >> 8) + segment) & 0xFF)) & 0xFF);
                line += "\r\n:";
            }
            unsigned sum = 0x20 + ((addr >> 8) & 0xFF) + (addr & 0xFF);
            hexByte(line, 0x20);
            hexByte(line, (addr >> 8) & 0xFF);
            hexByte(line, addr & 0xFF);
            line += "00";
            for (int i = 0; i < 32; ++i) {
                unsigned b = (addr + static_cast<unsigned>(i) * 7) & 0xFF;
                sum += b;
                hexByte(line, b);
            }
            hexByte(line, (0x100 - (sum & 0xFF)) & 0xFF);
            line += "\r\n";
            out << line;
            written += line.size();
        }
        out << ":00000001FF\r\n";
        return p;
    }();
    return path;
}

// Seconds per byte sent: the reporter shows the figure with its own prefix and the unit "s"
// (86.8us is the line's own time at 115200 baud).
benchmark::Counter timePerByte(std::size_t bytes) {
    return benchmark::Counter(static_cast<double>(bytes),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
    state.counters["per_byte"] = timePerByte(bytes);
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
    state.counters["per_byte"] = timePerByte(bytes.size());
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
