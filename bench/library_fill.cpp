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
#include "bench/BenchSupport.h"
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

// Library files come in either case.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

struct Library {
    fs::path folder;
    std::vector<fs::path> folders;   // the five library folders
    std::vector<fs::path> readFiles; // the index and every request file of the store
    CSettings settings;
    std::unique_ptr<FormObjects> window;

    Library() {
        folder = benchsupport::MakeTempFolder();
        MakeProgram();
        MakeFolders();
        readFiles = benchsupport::WriteImageStore(folder / "store", kImages, kDirectories);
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
                benchsupport::WriteBytes(
                    dir / ("Object" + std::to_string(i) + (i % 2 ? Lower(extension) : extension)), "x");
        }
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
            benchmark::DoNotOptimize(benchsupport::ReadBytes(file));
    }
}
BENCHMARK(PlainListingAndRead)->Unit(benchmark::kMillisecond);

void FillLibraryTree(benchmark::State& state) {
    Library& l = TheLibrary();
    for (auto _ : state)
        benchmark::DoNotOptimize(l.window->FillTreeObjects());
}
BENCHMARK(FillLibraryTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // No display, and nothing of the user's own settings touched.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path home = fs::temp_directory_path() / ("brevik-bench-home-" + std::to_string(::getpid()));
    fs::create_directories(home);
    qputenv("XDG_CONFIG_HOME", home.string().c_str());
    qputenv("HOME", home.string().c_str());
    QApplication app(argc, argv);
    const auto times = benchsupport::RunBenchmarks(argc, argv);
    benchsupport::PrintRatio(times, "FillLibraryTree", "PlainListingAndRead");
    benchmark::Shutdown();
    theLibrary.reset();
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
