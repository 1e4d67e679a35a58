// Saving a printer image of 200 graphics (about 5 MB) from a fake printer on 127.0.0.1: the
// uploads through the printer link and the image writer (request, reply collected by the link
// layer's completion rule, object file written), against a plain socket copy of the same bytes
// (the same requests on a plain socket, each reply read to its known length as it comes) in the
// same run.
// The ratio is printed at the end.
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/core/TcpSocketControl.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/link/CommAllDevices2004.h"
#include "app/objects/PrinterImageWriter.h"
#include "app/objects/SavedObject.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassComm.h"
#include "app/shell/MainLink.h"
#include "bench/BenchSupport.h"
#include "fakes/FakePrinter.h"
#include "fakes/PrinterReplies.h"
#include "platform/Paths.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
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

struct Printer {
    std::vector<std::string> requests;
    std::vector<std::string> replies;
    std::size_t totalBytes = 0;

    Printer() {
        std::mt19937 random(7);
        for (int n = 0; n < kObjects; ++n) {
            std::string data(kDataBytes, '\0');
            for (char& c : data)
                c = static_cast<char>(random());
            requests.push_back(Command("ZV" + NameOf(n)));
            replies.push_back(fakeprinter::GraphicUploadReply(NameOf(n), data));
            totalBytes += replies.back().size();
        }
    }
    void Script(FakePrinter& fake) const {
        for (int n = 0; n < kObjects; ++n)
            fake.On(requests[static_cast<std::size_t>(n)],
                    Answer::Bytes(replies[static_cast<std::size_t>(n)]));
    }
};

struct Setup {
    fs::path folder;
    Printer printer;
    FakePrinter linkFake{FakePrinter::Line::Tcp};
    FakePrinter plainFake{FakePrinter::Line::Tcp};
    std::unique_ptr<TcpSocketControl> control;
    CSettings settings;
    ClassComm link;
    ClassTVLCommandCommon list;

    Setup() {
        folder = benchsupport::MakeTempFolder();
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        Software::SetApplicationTitle("BrevikBenchScreens");
        Software::SetAppPath(fs::canonical(fs::path(platform::executableFolder()) / "../bin").string());
        SetUi(std::make_unique<ScriptedUi>());
        settings.Initialize_Allocation();
        settings.DefaultValues();
        settings.TheCommGeneral->iTimeOutInSeconds = 5;
        settings.TheDirectories->FromThePrinter = (folder / "store").string();
        control = MainLink::CreateSocketControl();
        MainLink::PrepareComm(*settings.TheCommGeneral, control.get());
        printer.Script(linkFake);
        printer.Script(plainFake);
        link.SetDefaultValues();
        link.GlobTypeCommunication = ClassComm::kTypeTcpIp;
        link.cCommTcpIpPort.SetValues(linkFake.tcpPort(), "127.0.0.1");
        for (int n = 0; n < kObjects; ++n)
            list.cVarNames.Add("6", NameOf(n));
        SavedObject::SetTreeKeyPrefix("bench");
    }
    ~Setup() {
        CommAllDevices2004::CloseComm();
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
    std::vector<char> buffer(65536);
    int round = 0;
    for (auto _ : state) {
        // Each round writes new files into a folder of its own, as the save does: rewriting one
        // file over and over would have the file system flush it at every close.
        state.PauseTiming();
        const fs::path copies = s.folder / ("plain" + std::to_string(++round));
        fs::create_directories(copies);
        state.ResumeTiming();
        for (std::size_t n = 0; n < s.printer.requests.size(); ++n) {
            const std::string& request = s.printer.requests[n];
            if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(request.size())) {
                state.SkipWithError("send failed");
                break;
            }
            std::string reply;
            // The reply is taken as it comes, without putting the thread to sleep between pieces
            // (the link under measurement does not either): a baseline that waits for the system
            // to wake it measures the wake-ups.
            while (reply.size() < s.printer.replies[n].size()) {
                const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
                    std::this_thread::yield();
                    continue;
                }
                if (got <= 0) break;
                reply.append(buffer.data(), static_cast<std::size_t>(got));
            }
            std::FILE* out = std::fopen((copies / (NameOf(static_cast<int>(n)) + ".VAR")).c_str(), "wb");
            if (out) {
                std::fwrite(reply.data(), 1, reply.size(), out);
                std::fclose(out);
            }
        }
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.printer.totalBytes));
}
BENCHMARK(PlainSocketCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void SaveImageOverLink(benchmark::State& state) {
    Setup& s = TheSetup();
    if (CommAllDevices2004::OpenComm(s.link, s.settings.TheCommGeneral.get(), nullptr, nullptr, 0) != -1) {
        state.SkipWithError("link did not open");
        return;
    }
    PrinterImageWriter writer(s.settings);
    for (auto _ : state) {
        state.PauseTiming();
        std::string image;
        if (!writer.SaveOnHDWithEscZ9("group", image, "")) state.SkipWithError("no image folder");
        state.ResumeTiming();
        if (!writer.SaveDetailsOnHDWithEscZH(image, s.list, "")) state.SkipWithError("an upload failed");
    }
    CommAllDevices2004::CloseComm();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.printer.totalBytes));
}
BENCHMARK(SaveImageOverLink)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const auto times = benchsupport::RunBenchmarks(argc, argv);
    const double plain = benchsupport::TimeOf(times, "PlainSocketCopy");
    const double saved = benchsupport::TimeOf(times, "SaveImageOverLink");
    if (plain > 0) std::printf("image save / plain socket copy: %.1f\n", saved / plain);
    benchmark::Shutdown();
    return 0;
}
