// Adding a printer image of 200 graphics (about 5 MB) to a fake printer on 127.0.0.1: the
// status check, the object list read from disk and every graphic sent through the printer link
// over one open link, the pauses recorded instead of slept, against a plain socket copy of the
// same file bytes and against the same files sent by the printer link, in the same run. The
// ratios are printed at the end; the add is held against the pauses it makes plus the file
// sends of its bytes.
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/core/TcpSocketControl.h"
#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"
#include "app/objects/ByteBuffer.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassComm.h"
#include "app/shell/MainLink.h"
#include "bench/BenchSupport.h"
#include "fakes/FakePrinter.h"
#include "fakes/PrinterReplies.h"
#include "platform/Paths.h"
#include "tests/app/link/ReplyFixtures.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fakeprinter::Answer;
using fakeprinter::Command;
using fakeprinter::FakePrinter;

namespace {

constexpr int kObjects = 200;
constexpr std::size_t kDataBytes = 25000;

std::string NameOf(int n) {
    return "G" + benchsupport::Padded(n, 3);
}

struct Setup {
    fs::path folder;
    std::string image;
    std::vector<std::string> files; // the bytes of each graphic file
    std::vector<std::string> paths; // where they are
    std::size_t totalBytes = 0;
    FakePrinter linkFake{FakePrinter::Line::Tcp};
    FakePrinter plainFake{FakePrinter::Line::Tcp};
    std::unique_ptr<TcpSocketControl> control;
    ScriptedUi* ui = nullptr;
    CSettings settings;
    ByteBuffer buffer;
    int waits = 0;
    double pausedSeconds = 0; // the pauses recorded in all
    double pausesPerAdd = 0;

    Setup() {
        folder = benchsupport::MakeTempFolder();
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        Software::SetApplicationTitle("BrevikBenchReplay");
        Software::SetAppPath(fs::canonical(fs::path(platform::executableFolder()) / "../bin").string());
        auto scripted = std::make_unique<ScriptedUi>();
        ui = scripted.get();
        SetUi(std::move(scripted));
        TimeModule::SetWaitRecorder([this](double seconds) {
            ++waits;
            pausedSeconds += seconds;
        });
        settings.Initialize_Allocation();
        settings.DefaultValues();
        settings.TheCommGeneral->iTimeOutInSeconds = 5;
        settings.ThePrinterNetwork.RemoveAll();
        CPrinterNetwork& one = settings.ThePrinterNetwork.Add("Printer01");
        one.TheComm.GlobTypeCommunication = ClassComm::kTypeTcpIp;
        one.TheComm.cCommTcpIpPort.SetValues(linkFake.tcpPort(), "127.0.0.1");
        control = MainLink::CreateSocketControl();
        MainLink::PrepareComm(*settings.TheCommGeneral, control.get());
        linkFake.On(Command("Z9"), Answer::Bytes(replies::groupInformation("91", replies::healthyFields())));

        const fs::path store = folder / "store";
        image = (store / "Data001").string();
        fs::create_directories(image);
        std::ofstream(store / "data.ini") << "[FunctionGet]\r\n1=Bench,Data001\r\n";
        std::mt19937 random(7);
        std::string list;
        for (int n = 0; n < kObjects; ++n) {
            std::string data(kDataBytes, '\0');
            for (char& c : data)
                c = static_cast<char>(random());
            files.push_back(fakeprinter::GraphicUploadReply(NameOf(n), data));
            paths.push_back((fs::path(image) / (NameOf(n) + ".VAR")).string());
            std::ofstream(paths.back(), std::ios::binary) << files.back();
            totalBytes += files.back().size();
            list += NameOf(n) + "6\n";
        }
        std::ofstream(fs::path(image) / "Esc_ZH.Req", std::ios::binary) << list << "OK\n";
    }
    ~Setup() {
        CommAllDevices2004::CloseComm();
        TimeModule::SetWaitRecorder({});
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void PlainSocketCopy(benchmark::State& state) {
    Setup& s = TheSetup();
    const int fd = benchsupport::ConnectLocal(s.plainFake.tcpPort());
    if (fd < 0) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        const std::size_t before = s.plainFake.ReceivedCount();
        for (const std::string& file : s.files) {
            if (::send(fd, file.data(), file.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(file.size())) {
                state.SkipWithError("send failed");
                break;
            }
        }
        if (!s.plainFake.WaitForReceived(before + s.totalBytes, std::chrono::seconds(30)))
            state.SkipWithError("copy not received");
        s.plainFake.ForgetReceived();
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.totalBytes));
}
BENCHMARK(PlainSocketCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the add is held against besides its pauses: the image's files sent one after the other
// by the printer link over one open link, as TCP/IP file sends.
void FileSendsOverLink(benchmark::State& state) {
    Setup& s = TheSetup();
    ClassComm& link = s.settings.ThePrinterNetwork.Item(1).TheComm;
    if (CommAllDevices2004::OpenComm(link, s.settings.TheCommGeneral.get(), nullptr, nullptr, 0) != -1) {
        state.SkipWithError("link did not open");
        return;
    }
    for (auto _ : state) {
        s.linkFake.ForgetReceived();
        for (const std::string& path : s.paths)
            if (CommAllDevices2004::SendFile(path, 0, 0, 0) != CommAllDevices2004::kFileSent) {
                state.SkipWithError("a file send failed");
                break;
            }
        if (!s.linkFake.WaitForReceived(s.totalBytes, std::chrono::seconds(30)))
            state.SkipWithError("not all received");
    }
    CommAllDevices2004::CloseComm();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.totalBytes));
}
BENCHMARK(FileSendsOverLink)->Unit(benchmark::kMillisecond)->Iterations(3);

void AddImageOverLink(benchmark::State& state) {
    Setup& s = TheSetup();
    s.pausedSeconds = 0;
    for (auto _ : state) {
        s.ui->remarkAnswers.push_back({ScriptedUi::RemarkAnswer::Yes, ""});
        s.linkFake.ForgetReceived();
        ClassPrinterMemory memory;
        memory.Initialize_All(s.settings, "");
        if (!memory.AddToPrinter(1, "Bench", s.buffer, nullptr, nullptr, s.image, true))
            state.SkipWithError("the add failed");
        // Every graphic has gone out once the printer holds the last one's data.
        if (!s.linkFake.WaitForReceived(s.totalBytes - 4 * kObjects, std::chrono::seconds(30)))
            state.SkipWithError("not all received");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.totalBytes));
    if (state.iterations() > 0) s.pausesPerAdd = s.pausedSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(AddImageOverLink)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const auto times = benchsupport::RunBenchmarks(argc, argv);
    const double plain = benchsupport::TimeOf(times, "PlainSocketCopy");
    const double sends = benchsupport::TimeOf(times, "FileSendsOverLink");
    const double added = benchsupport::TimeOf(times, "AddImageOverLink");
    if (plain > 0) std::printf("image add / plain socket copy: %.1f\n", added / plain);
    // The pauses were recorded, not slept: an add at the printer lasts its pauses longer.
    const Setup& s = TheSetup();
    std::printf("pauses recorded: %d, %.1f s per add\n", s.waits, s.pausesPerAdd);
    if (sends > 0 && added > 0)
        std::printf(
            "image add with its pauses / (pauses + file sends of its bytes): %.2f (%.2f s / %.2f s)\n",
            (added / 1000 + s.pausesPerAdd) / (sends / 1000 + s.pausesPerAdd), added / 1000 + s.pausesPerAdd,
            sends / 1000 + s.pausesPerAdd);
    benchmark::Shutdown();
    return 0;
}
