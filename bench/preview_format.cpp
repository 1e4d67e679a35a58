// Previewing a format of 1,000 command lines (frames, lines, embedded graphics and the objects
// that place them) through the emulated printer, against a plain read of the same file. Both
// are timed in the same run; the counter "ratio" is preview time over read time.
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using benchsupport::CommandLine;
using benchsupport::Padded;
using benchsupport::ProgramFolder;
using benchsupport::ReadBytes;

// 1,000 lines: 600 frames and lines, 100 embedded 64 x 32 raw graphics, 300 objects placing them.
std::string makeFormat() {
    const std::string path = ProgramFolder() + "/TVL.TMP";
    std::string text = CommandLine("FBENCH");
    std::string payload;
    for (int r = 0; r < 32; ++r) {
        payload += std::string("\x00\x08", 2);
        for (int b = 0; b < 8; ++b) payload += static_cast<char>((r * 7 + b * 13) & 0xFF);
    }
    for (int i = 0; i < 600; ++i)
        text += CommandLine("L" + Padded(i % 1200, 4) + Padded((i * 3) % 1900, 4) + Padded(10 + i % 70, 4) +
                            Padded(5 + i % 90, 4) + Padded(i % 3, 4) + Padded(i % 2, 4));
    for (int g = 0; g < 100; ++g) {
        std::string name = "G" + Padded(g, 3);
        name.resize(10, ' ');
        text += CommandLine("V" + name +
                            "0064"
                            "0032"
                            "0" +
                            Padded(static_cast<int>(payload.size()), 6)) +
                "\x1b" + payload;
    }
    for (int o = 0; o < 298; ++o) {
        std::string name = "G" + Padded(o % 100, 3);
        name.resize(10, ' ');
        text += CommandLine("W" + name + Padded((o * 37) % 1200, 4) + Padded((o * 53) % 1950, 4) +
                            std::to_string(o % 3) + std::to_string(o % 4));
    }
    text += CommandLine("K");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void PreviewOfThousandLineFormat(benchmark::State& state) {
    static const std::string format = makeFormat();
    const std::string bitmap = ProgramFolder() + "/TVL.TMP.Bmp";
    std::array<std::int16_t, 6> o{};
    const vazi::emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
    using clock = std::chrono::steady_clock;
    clock::duration read{}, preview{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(ReadBytes(format));
        const auto t1 = clock::now();
        if (vazi::emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1, out) != 1000)
            state.SkipWithError("the preview failed");
        const auto t2 = clock::now();
        read += t1 - t0;
        preview += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_us"] = std::chrono::duration<double, std::micro>(read).count() / n;
    state.counters["preview_us"] = std::chrono::duration<double, std::micro>(preview).count() / n;
    state.counters["ratio"] = static_cast<double>(preview.count()) / static_cast<double>(read.count());
}
BENCHMARK(PreviewOfThousandLineFormat)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
