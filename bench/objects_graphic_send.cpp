// A graphic of 1 MB sent by the graphic object over TCP loopback, against the same bytes sent as
// one file by the printer link and written straight to the same kind of socket, in the same run;
// the ratios are printed at the end.
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/objects/ClassGraphic.h"
#include "bench/BenchLink.h"
#include "platform/Paths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kData = 999969; // with its 31-byte header the file is 1,000,000 bytes

using benchsupport::LoopbackLink;

// The graphic file: ESC "0GV", name, geometry, six-digit size, LF, ESC, data, the upload's end.
std::string GraphicFile() {
    std::string data(kData, '\0');
    for (std::size_t i = 0; i < kData; ++i)
        data[i] = static_cast<char>((i * 131 + 17) & 0xFF);
    return std::string("\x1b") + "0GVBENCH     012340567" + std::to_string(kData) + "\n\x1b" + data +
           "OK\n\r\n";
}

struct Files {
    fs::path folder;
    std::string graphic;
    std::string bytes; // what goes on the wire: ESC "0" and the file from its third byte
    std::string wire;  // a file that holds exactly those bytes
    Files() {
        folder = benchsupport::MakeTempFolder();
        fs::create_symlink(fs::canonical(fs::path(platform::executableFolder()) / "../bin/libVazi_TVL.so"),
                           folder / "libVazi_TVL.so");
        Software::SetAppPath(folder.string());
        const std::string file = GraphicFile();
        graphic = (folder / "BENCH.VAR").string();
        std::ofstream(graphic, std::ios::binary)
            .write(file.data(), static_cast<std::streamsize>(file.size()));
        bytes = "\x1b"
                "0" +
                file.substr(2, kData + 29);
        wire = (folder / "wire.bin").string();
        std::ofstream(wire, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void PlainWriteToSocket(benchmark::State& state) {
    const std::string& bytes = TheFiles().bytes;
    benchsupport::PlainSocketWrite(state, bytes);
}
BENCHMARK(PlainWriteToSocket)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes as one file sent by the printer link: what the graphic object adds to it is
// its own part of the cost.
void LinkFileSend(benchmark::State& state) {
    Files& files = TheFiles();
    const LoopbackLink tcp;
    std::size_t expected = 0;
    for (auto _ : state) {
        if (CommAllDevices2004::SendFile(files.wire, 0, 0, 0) != CommAllDevices2004::kFileSent)
            throw std::runtime_error("send file");
        expected += files.bytes.size();
        tcp.WaitFor(expected);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes.size()));
}
BENCHMARK(LinkFileSend)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void GraphicObjectSend(benchmark::State& state) {
    Files& files = TheFiles();
    const LoopbackLink tcp;
    ClassGraphic graphic;
    graphic.Initialize_All_Graphic("BENCH", files.graphic);
    std::size_t expected = 0;
    for (auto _ : state) {
        if (!graphic.SendTheGraphic(0, nullptr, nullptr, nullptr, nullptr)) throw std::runtime_error("send");
        expected += files.bytes.size();
        tcp.WaitFor(expected);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes.size()));
}
BENCHMARK(GraphicObjectSend)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    const std::string home =
        fs::temp_directory_path() / ("objects_graphic_home_" + std::to_string(::getpid()));
    fs::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    Software::SetApplicationTitle("BrevikObjectsBench");
    SetUi(std::make_unique<ScriptedUi>());
    const auto times = benchsupport::RunBenchmarks(argc, argv);
    benchsupport::PrintRatio(times, "GraphicObjectSend/iterations:3/real_time",
                             "LinkFileSend/iterations:3/real_time");
    benchsupport::PrintRatio(times, "GraphicObjectSend/iterations:3/real_time",
                             "PlainWriteToSocket/real_time");
    benchmark::Shutdown();
    fs::remove_all(home);
    return 0;
}
