// A printer-image store of 500 images (four request files and ten object files each, in the
// root and ten directories): listing it into the tree model and rewriting its data.ini from
// that tree, each against a plain read (write) of the same bytes in the same run. The ratios
// are printed at the end.
#include "app/core/AllTexts.h"
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/settings/CSettings.h"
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

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Padded(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03d", n);
    return buffer;
}

struct Store {
    fs::path folder;
    fs::path store;
    std::vector<fs::path> readFiles; // what a listing reads: the index and every request file
    CSettings settings;
    ClassPrinterMemory memory;
    TreeModel listed;
    std::string indexText;

    Store() {
        std::string pattern = (fs::temp_directory_path() / "brevik-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        store = folder / "store";
        fs::create_directories(store);
        MakeProgram();
        MakeImages();
        settings.Initialize_Allocation();
        settings.iCurrentLevel = 1;
        for (const auto& r : ClassPrinterData::Rights())
            settings.TheLevels.Item(1).cDataVisible.*(r.member) = "YYY";
        settings.TheDirectories->FromThePrinter = store.string();
        memory.Initialize_All(settings, "bench");
        if (memory.GetPrinterMemories("", "", &listed, nullptr) != kImages) std::abort();
        if (!memory.FileDataIni_UpdateFromTree(listed)) std::abort();
        indexText = ReadBytes(store / "data.ini");
    }
    ~Store() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void MakeProgram() {
        const fs::path program = folder / "program";
        fs::create_directories(program);
        Write(program / "Tvl_Lang.ini",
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

    void MakeImages() {
        const std::string esc = "\x1b", soh = "\x01", stx = "\x02";
        std::string z9 = esc + "Z91";
        for (const char* f : {"TX-200", "5.12", "120", "300", "20", "45", "4000000", "1250000", "123456",
                              "S0,Ready", "", "FORMAT1", ""})
            z9 += soh + f + stx;
        z9 += "OK\n\r\n";
        std::string zh;
        const char* kinds[] = {"4", "6", "3"};
        const char* extensions[] = {".FRM", ".VAR", ".TTF_SFP"};
        for (int o = 0; o < 10; ++o)
            zh += "\"OBJ" + std::to_string(o) + "\"" + kinds[o % 3] + "\r\n";
        zh += "OK\r\n";
        std::string zx, zy;
        for (int v = 0; v < 40; ++v)
            zx += esc + "0XSYSVAR" + std::to_string(v) + " " + std::to_string(v * 7) + "\n";
        for (int v = 0; v < 20; ++v)
            zy += esc + "0XPMECA" + std::to_string(v) + " " + std::to_string(v * 3) + "\n";

        std::map<std::string, std::vector<std::string>> sections;
        for (int d = 0; d < kDirectories; ++d)
            sections["FunctionGet"].push_back("Line " + std::to_string(d));
        for (int i = 1; i <= kImages; ++i) {
            const std::string name = "Data" + Padded(i);
            const std::string section =
                i <= 100 ? "FunctionGet" : "FunctionGet\\Line " + std::to_string(i % kDirectories);
            sections[section].push_back("Printer " + std::to_string(i) + " before service," + name);
            const fs::path image = store / name;
            fs::create_directories(image);
            const std::pair<const char*, const std::string*> requests[] = {
                {"Esc_Z9.Req", &z9}, {"Esc_ZH.Req", &zh}, {"Esc_ZX.Req", &zx}, {"Esc_ZY.Req", &zy}};
            for (const auto& [file, bytes] : requests) {
                Write(image / file, *bytes);
                readFiles.push_back(image / file);
            }
            for (int o = 0; o < 10; ++o)
                Write(image / ("OBJ" + std::to_string(o) + extensions[o % 3]), "object");
        }
        std::string index;
        for (const auto& [section, values] : sections) {
            if (!index.empty()) index += "\r\n";
            index += "[" + section + "]\r\n";
            for (std::size_t k = 0; k < values.size(); ++k)
                index += std::to_string(k + 1) + "=" + values[k] + "\r\n";
        }
        Write(store / "data.ini", index);
        readFiles.insert(readFiles.begin(), store / "data.ini");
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
            benchmark::DoNotOptimize(ReadBytes(file));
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
        Write(target, s.indexText);
}
BENCHMARK(PlainWriteOfIndexBytes)->Unit(benchmark::kMillisecond);

void RewriteIndexFromTree(benchmark::State& state) {
    Store& s = TheStore();
    for (auto _ : state)
        if (!s.memory.FileDataIni_UpdateFromTree(s.listed)) state.SkipWithError("rewrite failed");
}
BENCHMARK(RewriteIndexFromTree)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratios can be printed after the run.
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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* slow, const char* plain) {
        const auto a = reporter.times.find(slow), b = reporter.times.find(plain);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("%s / %s = %.1f\n", slow, plain, a->second / b->second);
    };
    ratio("ListStoreIntoTree", "PlainReadOfListedBytes");
    ratio("RewriteIndexFromTree", "PlainWriteOfIndexBytes");
    benchmark::Shutdown();
    return 0;
}
