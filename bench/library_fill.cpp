// The object library's tree filled from five library folders of 1,000 files each and a store of
// 500 printer images, against a plain listing of the same folders and a plain read of the same
// request files (and index) in the same run. The ratio is printed at the end.
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/library/FormObjects.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassDirectories.h"
#include "app/settings/ClassLevel.h"
#include "app/settings/ClassPrinterData.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFilesPerFolder = 1000;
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

// Library files come in either case.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Padded(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03d", n);
    return buffer;
}

struct Library {
    fs::path folder;
    std::vector<fs::path> folders;   // the five library folders
    std::vector<fs::path> readFiles; // the index and every request file of the store
    CSettings settings;
    std::unique_ptr<FormObjects> window;

    Library() {
        std::string pattern = (fs::temp_directory_path() / "brevik-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        MakeProgram();
        MakeFolders();
        MakeStore();
        settings.Initialize_Allocation();
        settings.iCurrentLevel = 1;
        for (const auto& r : ClassPrinterData::Rights())
            settings.TheLevels.Item(1).cDataVisible.*(r.member) = "YYY";
        ClassDirectories& dirs = *settings.TheDirectories;
        dirs.AvailableObjFirmware = folders[0].string();
        dirs.AvailableObjFonts = folders[1].string();
        dirs.AvailableObjFormats = folders[2].string();
        dirs.AvailableObjGraphics = folders[3].string();
        dirs.AvailableObjCustomizedData = folders[4].string();
        dirs.FromThePrinter = (folder / "store").string();
        window = std::make_unique<FormObjects>(settings, nullptr);
        window->Initialize();
        if (!window->FillTreeObjects()) std::abort();
        if (window->Tree.Count() < 5 * kFilesPerFolder + kImages) std::abort();
    }
    ~Library() {
        window.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void MakeProgram() {
        const fs::path program = folder / "program";
        fs::create_directories(program);
        const fs::path bin = fs::path(platform::executableFolder()) / "../bin";
        for (const char* shipped : {"libVazi_TVL.so", "Tvl_Lang.ini"})
            fs::create_symlink(fs::canonical(bin / shipped), program / shipped);
        Software::SetAppPath(program.string());
        SetUi(std::make_unique<ScriptedUi>());
    }

    void MakeFolders() {
        const std::pair<const char*, const char*> kinds[] = {{"firmware", ".HEX"},
                                                             {"fonts", ".TTF"},
                                                             {"formats", ".FRM"},
                                                             {"graphics", ".VAR"},
                                                             {"custom", ".CTM"}};
        for (const auto& [name, extension] : kinds) {
            const fs::path dir = folder / "lib" / name;
            fs::create_directories(dir);
            folders.push_back(dir);
            for (int i = 0; i < kFilesPerFolder; ++i)
                Write(dir / ("Object" + std::to_string(i) + (i % 2 ? Lower(extension) : extension)), "x");
        }
    }

    void MakeStore() {
        const fs::path store = folder / "store";
        fs::create_directories(store);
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

// Made on first use, gone before the application object.
std::unique_ptr<Library> theLibrary;

Library& TheLibrary() {
    if (!theLibrary) theLibrary = std::make_unique<Library>();
    return *theLibrary;
}

void PlainListingAndRead(benchmark::State& state) {
    Library& l = TheLibrary();
    for (auto _ : state) {
        std::vector<std::string> names;
        for (const auto& dir : l.folders)
            for (const auto& entry : fs::directory_iterator(dir))
                names.push_back(entry.path().filename().string());
        benchmark::DoNotOptimize(names);
        for (const auto& file : l.readFiles)
            benchmark::DoNotOptimize(ReadBytes(file));
    }
}
BENCHMARK(PlainListingAndRead)->Unit(benchmark::kMillisecond);

void FillLibraryTree(benchmark::State& state) {
    Library& l = TheLibrary();
    for (auto _ : state)
        benchmark::DoNotOptimize(l.window->FillTreeObjects());
}
BENCHMARK(FillLibraryTree)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratio can be printed after the run.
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
    // No display, and nothing of the user's own settings touched.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path home = fs::temp_directory_path() / ("brevik-bench-home-" + std::to_string(::getpid()));
    fs::create_directories(home);
    qputenv("XDG_CONFIG_HOME", home.string().c_str());
    qputenv("HOME", home.string().c_str());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto a = reporter.times.find("FillLibraryTree"), b = reporter.times.find("PlainListingAndRead");
    if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
        std::printf("FillLibraryTree / PlainListingAndRead = %.1f\n", a->second / b->second);
    benchmark::Shutdown();
    theLibrary.reset();
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
