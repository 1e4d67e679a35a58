// A 1 MB format text turned into its editable form and back into printer text, each against a
// plain copy of the same bytes in the same run; the ratios are printed at the end. A second
// text of the same size made only of the bytes the conversion rewrites shows that no rule
// grows faster than the text.
#include "app/core/AllTexts.h"
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/objects/ClassFormatCommon.h"
#include "bench/BenchSupport.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSize = 1 << 20;

// Lines of format commands with a few bytes of every escaped kind, as a real format holds.
std::string FormatText() {
    const std::string esc = "\x1b";
    std::string text;
    int line = 0;
    while (text.size() < kSize) {
        text += esc + "0T" + std::to_string(line % 97) + ",120,40,0,ARIAL12   ,1,1,BATCH " + std::to_string(line) +
                (line % 5 == 0 ? std::string("\x02\x80\x1d") : std::string()) + "\r\n";
        ++line;
    }
    return text + "OK\n";
}

// The worst case of the repeated replace-alls: runs of CR before one LF.
std::string CrRuns() {
    std::string text;
    while (text.size() < kSize)
        text += std::string(4095, '\r') + "\n";
    return text;
}

struct Program {
    fs::path folder;
    Program() {
        folder = benchsupport::MakeTempFolder();
        fs::create_symlink(fs::canonical(fs::path(platform::executableFolder()) / "../bin/libVazi_TVL.so"),
                           folder / "libVazi_TVL.so");
        Software::SetAppPath(folder.string());
        SetUi(std::make_unique<ScriptedUi>());
    }
    ~Program() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Program& TheProgram() {
    static Program program;
    return program;
}

void PlainCopy(benchmark::State& state) {
    const std::string text = FormatText();
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

void ToEditableForm(benchmark::State& state, const std::string& text) {
    TheProgram();
    for (auto _ : state) {
        ClassFormatCommon format;
        format.Initialize_All_Format("BENCH", "", 0);
        if (!format.PrepareTextToEdit(text, 0)) state.SkipWithError("not converted");
        benchmark::DoNotOptimize(format.FormatTextToEdit.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ToEditableForm, Format, FormatText())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToEditableForm, CrRuns, CrRuns())->Unit(benchmark::kMillisecond);

void ToPrinterText(benchmark::State& state, const std::string& destination) {
    TheProgram();
    ClassFormatCommon format;
    format.Initialize_All_Format("BENCH", "", 0);
    if (!format.PrepareTextToEdit(FormatText(), 0)) std::abort();
    for (auto _ : state) {
        std::string text;
        if (!format.PrepareTextTo(destination, text)) state.SkipWithError("no text");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK_CAPTURE(ToPrinterText, Send, std::string("FormatToSend"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ToPrinterText, Save, std::string("FormatToSave"))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const auto times = benchsupport::RunBenchmarks(argc, argv);
    const auto plain = times.find("PlainCopy");
    if (plain != times.end() && plain->second > 0)
        for (const auto& [name, time] : times)
            if (name != "PlainCopy") std::printf("%-30s %8.1f x a plain copy\n", name.c_str(), time / plain->second);
    benchmark::Shutdown();
    return 0;
}
