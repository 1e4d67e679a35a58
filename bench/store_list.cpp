// A printer-image store of 500 images (four request files and ten object files each, in the
// root and ten directories): listing it into the tree model and rewriting its data.ini from
// that tree, each against a plain read (write) of the same bytes in the same run. The ratios
// are printed at the end.
#include "app/core/AllTexts.h"
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/settings/CSettings.h"
#include "bench/BenchSupport.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kImages = 500;
constexpr int kDirectories = 10;

struct Store {
    fs::path folder;
    fs::path store;
    std::vector<fs::path> readFiles; // what a listing reads: the index and every request file
    CSettings settings;
    ClassPrinterMemory memory;
    TreeModel listed;
    std::string indexText;

    Store() {
        folder = benchsupport::MakeTempFolder();
        store = folder / "store";
        MakeProgram();
        readFiles = benchsupport::WriteImageStore(store, kImages, kDirectories);
        settings.Initialize_Allocation();
        settings.iCurrentLevel = 1;
        for (const auto& r : ClassPrinterData::Rights())
            settings.TheLevels.Item(1).cDataVisible.*(r.member) = "YYY";
        settings.TheDirectories->FromThePrinter = store.string();
        memory.Initialize_All(settings, "bench");
        if (memory.GetPrinterMemories("", "", &listed, nullptr) != kImages) std::abort();
        if (!memory.FileDataIni_UpdateFromTree(listed)) std::abort();
        indexText = benchsupport::ReadBytes(store / "data.ini");
    }
    ~Store() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void MakeProgram() {
        const fs::path program = folder / "program";
        fs::create_directories(program);
        benchsupport::WriteBytes(program / "Tvl_Lang.ini",
                                 "[AllSettings]\r\nLanguage=Language1\r\n[Language]\r\nLanguage1=English\r\n"
                                 "[English]\r\n351=MB\r\n355=m\r\n1200=Current format\r\n1502=Model\r\n"
                                 "1503=Ribbon\r\n1504=Prints per minute\r\n1507=Total prints\r\n"
                                 "1508=Memory\r\n1509=Status\r\n1901=Fonts\r\n2153=Directory\r\n"
                                 "2250=System variables\r\n2253=Mechanical variables\r\n2555=Firmware\r\n"
                                 "2556=Formats\r\n2560=Graphics\r\n2600=Printer\r\n2607=Printer images\r\n");
        fs::create_symlink(fs::canonical(fs::path(platform::executableFolder()) / "../bin/libVazi_TVL.so"),
                           program / "libVazi_TVL.so");
        Software::SetAppPath(program.string());
        SetUi(std::make_unique<ScriptedUi>());
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

void PlainReadOfListedBytes(benchmark::State& state) {
    Store& s = TheStore();
    for (auto _ : state)
        for (const auto& file : s.readFiles)
            benchmark::DoNotOptimize(benchsupport::ReadBytes(file));
}
BENCHMARK(PlainReadOfListedBytes)->Unit(benchmark::kMillisecond);

void ListStoreIntoTree(benchmark::State& state) {
    Store& s = TheStore();
    for (auto _ : state) {
        TreeModel tree;
        benchmark::DoNotOptimize(s.memory.GetPrinterMemories("", "", &tree, nullptr));
    }
}
BENCHMARK(ListStoreIntoTree)->Unit(benchmark::kMillisecond);

void PlainWriteOfIndexBytes(benchmark::State& state) {
    Store& s = TheStore();
    const fs::path target = s.folder / "plain.ini";
    for (auto _ : state)
        benchsupport::WriteBytes(target, s.indexText);
}
BENCHMARK(PlainWriteOfIndexBytes)->Unit(benchmark::kMillisecond);

void RewriteIndexFromTree(benchmark::State& state) {
    Store& s = TheStore();
    for (auto _ : state)
        if (!s.memory.FileDataIni_UpdateFromTree(s.listed)) state.SkipWithError("rewrite failed");
}
BENCHMARK(RewriteIndexFromTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const auto times = benchsupport::RunBenchmarks(argc, argv);
    benchsupport::PrintRatio(times, "ListStoreIntoTree", "PlainReadOfListedBytes");
    benchsupport::PrintRatio(times, "RewriteIndexFromTree", "PlainWriteOfIndexBytes");
    benchmark::Shutdown();
    return 0;
}
