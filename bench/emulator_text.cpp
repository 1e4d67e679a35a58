// A format of 120 text fields of 40 characters each at 12 and at 48 points, against a plain
// read of the same format file and against writing the page it gives as a 1-bit bitmap file,
// all timed in the same run; the counter "ratio" is drawing time over read time, "ratio_bmp"
// drawing time over the bitmap's. The reference page and the preview's bitmap go to the same
// folder, in memory where the machine has tmpfs (each result's label says where).
//   TextFieldsDrawn: the format stored in the emulated printer and drawn with a bitmap soft
//     font of that size (the command road).
//   TextFieldsPreviewed: the whole preview of the format file, whose texts the preview draws
//     with its own outline font.
#include "tests/vazi/emulator/SoftFont.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/HostLink.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include "bench/BenchSupport.h"
#include "bench/PageBitmap.h"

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

namespace emu = vazi::emu;

constexpr const char* kAlphabet = "ABCDEFGHIJ0123456789:. ";

// 120 fields in the four turns, each 40 characters.
std::string formatText(int points) {
    std::string text = CommandLine("FBENCH");
    const std::string alphabet = kAlphabet;
    for (int i = 0; i < 120; ++i) {
        std::string content;
        for (int k = 0; k < 40; ++k)
            content +=
                alphabet[static_cast<std::size_t>((i * 7 + k * 3) % static_cast<int>(alphabet.size()))];
        text += CommandLine("TBENCH     " + Padded((i * 37) % 1200, 4) + Padded(40 + (i * 53) % 1900, 4) +
                            Padded(points, 2) + std::to_string(i % 4) + "00" + content);
    }
    return text + CommandLine("K");
}

// The soft font of that size: boxes of 2/5 by 3/5 of the em at 300 dots an inch.
std::string fontDownload(int points) {
    const int em = points * 300 / 72;
    return softfont::download("BENCH", points, softfont::boxes(em * 2 / 5, em * 3 / 5, em / 2, kAlphabet));
}

std::string writeFormat(int points) {
    const std::string path = ProgramFolder() + "/TVL" + std::to_string(points) + ".TMP";
    std::ofstream(path, std::ios::binary) << formatText(points);
    return path;
}

void send(const std::string& bytes) {
    std::size_t position = 0;
    emu::EmulatedPrinterFeed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), position,
                             true);
}

// draw(bitmap) draws the format, writing its bitmap (if any) to that path.
template <typename Draw>
void timeAgainstReadAndBitmap(benchmark::State& state, const std::string& format,
                              const benchsupport::PageWords& page, Draw draw) {
    using clock = std::chrono::steady_clock;
    benchsupport::PageFolder& pages = benchsupport::ProgramPageFolder();
    state.SetLabel(pages.describe());
    clock::duration read{}, drawn{}, written{};
    for (auto _ : state) {
        const std::string bitmap = pages.next("TVL.TMP.Bmp");
        const std::string reference = pages.next("PAGE.Bmp");
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(ReadBytes(format));
        const auto t1 = clock::now();
        if (!draw(bitmap)) {
            state.SkipWithError("the format was not drawn");
            break;
        }
        const auto t2 = clock::now();
        if (!benchsupport::WritePageBitmap(reference, page)) {
            state.SkipWithError("the page bitmap was not written");
            break;
        }
        const auto t3 = clock::now();
        read += t1 - t0;
        drawn += t2 - t1;
        written += t3 - t2;
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["read_us"] = std::chrono::duration<double, std::micro>(read).count() / n;
    state.counters["draw_us"] = std::chrono::duration<double, std::micro>(drawn).count() / n;
    state.counters["bmp_us"] = std::chrono::duration<double, std::micro>(written).count() / n;
    if (read.count() > 0)
        state.counters["ratio"] = static_cast<double>(drawn.count()) / static_cast<double>(read.count());
    if (written.count() > 0)
        state.counters["ratio_bmp"] =
            static_cast<double>(drawn.count()) / static_cast<double>(written.count());
}

bool drawStoredFormat(const std::string& /*bitmap: none*/) {
    emu::TheCanvas.Clear();
    emu::PrinterErrorNumber = 0;
    return emu::RenderFormatFile(emu::PadName("BENCH"), 0, 0) == 0 && emu::PrinterErrorNumber == 0;
}

void TextFieldsDrawn(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const std::string format = writeFormat(points);
    emu::PrinterEmuStart();
    send(fontDownload(points));
    send(formatText(points));
    drawStoredFormat({});
    const benchsupport::PageWords page = benchsupport::CopyOfCanvas();
    timeAgainstReadAndBitmap(state, format, page, drawStoredFormat);
    emu::PrinterEmuStop();
}
BENCHMARK(TextFieldsDrawn)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

void TextFieldsPreviewed(benchmark::State& state) {
    const std::string format = writeFormat(static_cast<int>(state.range(0)));
    const std::string bitmap = benchsupport::ProgramPageFolder().next("TVL.TMP.Bmp");
    std::array<std::int16_t, 6> o{};
    const emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
    // The page the preview draws, kept before the emulated printer lets it go.
    emu::PrinterEmuStart();
    emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 0, out);
    const benchsupport::PageWords page = benchsupport::CopyOfCanvas();
    emu::PrinterEmuStop();
    timeAgainstReadAndBitmap(state, format, page, [&](const std::string& path) {
        return emu::GetPreviewFromFormat(format.c_str(), path.c_str(), 1, out) == 1000;
    });
}
BENCHMARK(TextFieldsPreviewed)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
