// Shared set-up of the printer-screen tests: a program folder with the shipped texts and the
// library, a main window with its socket control handed to the link layer, printer 1 on TCP/IP
// to a fake printer on 127.0.0.1 and printer 2 on a pseudo-terminal to another, a level whose
// rights a test chooses, an image store in a scratch folder, waits that are only recorded, and a
// save dialog answered by the test.
#pragma once

#include "app/core/CoreTestSupport.h"
#include "app/core/ScreenSlots.h"
#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/CommSerial.h"
#include "app/objects/FormSavePrinterMemory.h"
#include "app/screens/FormAllNetwork.h"
#include "app/screens/FormOnePrinter.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettingsStore.h"
#include "app/shell/MainLink.h"
#include "app/shell/frmMain.h"
#include "fakes/FakePrinter.h"
#include "fakes/PrinterReplies.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace screentest {

using namespace std::chrono_literals;
using fakeprinter::Answer;
using fakeprinter::Command;
using fakeprinter::FakePrinter;

inline std::string shippedTexts() {
    return testsupport::readFile(std::filesystem::path(TEST_SOURCE_ROOT) / "resources" / "Tvl_Lang.ini");
}

inline std::string Text(int number) {
    return AllTexts::GetText(number);
}

// The requests a printer received, each without its ESC "0" and CR LF.
inline std::vector<std::string> Transcript(const std::string& received) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < received.size()) {
        std::size_t end = received.find("\r\n", at);
        if (end == std::string::npos) end = received.size();
        std::string request = received.substr(at, end - at);
        if (request.rfind("\x1B"
                          "0",
                          0) == 0)
            request.erase(0, 2);
        out.push_back(request);
        at = end + 2;
    }
    return out;
}

inline std::string Padded(const std::string& name, std::size_t width = 15) {
    std::string s = name.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// Lets windows closed with deferred deletion go.
inline void ProcessDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs what a handler left to the event loop: a close put off until it ended, then the deletions
// that close leaves.
inline void Settle() {
    for (int round = 0; round < 3; ++round)
        ProcessDeletions();
}

// Closes a window as its close box does, as soon as the printer has the first bytes of the
// conversation (the request is out, its answer still to come).
class CloseWhenAsked {
  public:
    CloseWhenAsked(FakePrinter& printer, QWidget* window) : timer_(std::make_unique<QTimer>()) {
        QObject::connect(timer_.get(), &QTimer::timeout,
                         [this, &printer, target = QPointer<QWidget>(window)] {
                             if (printer.ReceivedCount() == 0) return;
                             timer_->stop();
                             closed = true;
                             if (target) target->close();
                         });
        timer_->start(5);
    }
    bool closed = false;

  private:
    std::unique_ptr<QTimer> timer_;
};

// A double click on a row of a list as the mouse gives it, so that the list's own signal runs
// the handler.
inline void DoubleClick(QListWidget* list, int row) {
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    const QPoint global = viewport->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
}

// True when the bytes are whole requests only (each ends with its CR LF), none cut short.
inline bool WholeRequests(const std::string& received) {
    return received.empty() ||
           (received.size() >= 2 && received.compare(received.size() - 2, 2, "\r\n") == 0);
}

// What the user does in the save dialog.
struct DialogScript {
    bool confirm = true;
    std::string title = "Backup";
    std::string folder; // typed into the folder field (export)
    int shown = 0;
};

class Bench {
    coretest::ProgramFolder program_;
    testsupport::TempDir scratch_;
    ScreenMakers previousScreens_;
    DialogScript dialog_;

  public:
    Bench() : program_(true, shippedTexts()), tcp(FakePrinter::Line::Tcp), pty(FakePrinter::Line::Pty) {
        static std::atomic<int> counter{0};
        Software::SetApplicationTitle("BrevikScreensTest" + std::to_string(::getpid()) + "_" +
                                      std::to_string(++counter));
        previousScreens_ = Screens();
        InstallProgramScreens();
        main = std::make_unique<frmMain>();
        // As large as on a common screen: the windows it opens fit its area at their design sizes.
        main->resize(1280, 1024);
        CSettings& s = settings();
        s.Initialize_Allocation();
        s.DefaultValues();
        s.TheCommGeneral->iTimeOutInSeconds = 1;
        s.TheDirectories->FromThePrinter = Store();
        s.stImportExportFullDirectory = (scratch_ / "exports").string();
        s.ThePrinterNetwork.RemoveAll();
        CPrinterNetwork& one = s.ThePrinterNetwork.Add("Printer01");
        one.stPrinterName = "Line A";
        one.TheComm.GlobTypeCommunication = ClassComm::kTypeTcpIp;
        one.TheComm.cCommTcpIpPort.SetValues(tcp.tcpPort(), "127.0.0.1");
        CPrinterNetwork& two = s.ThePrinterNetwork.Add("Printer02");
        two.stPrinterName = "Line B";
        two.TheComm.GlobTypeCommunication = ClassComm::kTypeSerial;
        two.TheComm.cCommSerialPort.NumPort = 5;
        settingsio::WriteText(CommSerial::kDeviceSection, "COM5", pty.devicePath());
        s.iCurrentLevel = 1;
        GrantAllBut({});
        MainLink::PrepareComm(*s.TheCommGeneral, main->SocketControl());
        CommAllDevices2004::SetTimeOutOverride(1000ms);
        TimeModule::SetWaitRecorder([this](double seconds) { waits.push_back(seconds); });
        FormSavePrinterMemory::SetModalRunner([this](FormSavePrinterMemory& dialog) {
            ++dialog_.shown;
            if (!dialog_.confirm) {
                dialog.CmdNO_Click();
                return;
            }
            dialog.SavedDataName->setText(QString::fromStdString(dialog_.title));
            if (!dialog_.folder.empty())
                dialog.TextDirectory->setText(QString::fromStdString(dialog_.folder));
            dialog.CmdYES_Click();
        });
        testsupport::writeFile(scratch_ / "sentinel.txt", "keep me");
    }
    ~Bench() {
        if (main) {
            main->close();
            ProcessDeletions();
            main.reset();
        }
        ProcessDeletions();
        CommAllDevices2004::CloseComm();
        CommAllDevices2004::SetTimeOutOverride(std::nullopt);
        TimeModule::SetWaitRecorder({});
        FormSavePrinterMemory::SetModalRunner({});
        Screens() = previousScreens_;
        std::error_code ec;
        std::filesystem::remove_all(platform::settingsFolder(Software::ApplicationTitle()), ec);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    CSettings& settings() { return main->GlobalSettings; }
    ScriptedUi& ui() { return program_.ui(); }
    DialogScript& dialog() { return dialog_; }

    void GrantAllBut(const std::set<std::string>& refused) {
        ClassLevel& level = settings().TheLevels.Item(1);
        for (const auto& r : ClassPrinterData::Rights())
            level.cDataVisible.*(r.member) = refused.count(r.rightKey) ? "NNN" : "YYY";
        for (const auto& r : ClassPrnFunctionsAvailable::Rights())
            level.cFunctionsVisible.*(r.member) = refused.count(r.rightKey) ? "NNN" : "YYY";
    }

    // The list window as the main window opens it, filled.
    FormAllNetwork& List() {
        if (!FormAllNetwork::Of(main.get())) main->PrepareConnectedPrintersSCreen();
        return *FormAllNetwork::Of(main.get());
    }
    FakePrinter& PrinterOn(int16_t number) { return number == 1 ? tcp : pty; }
    void Select(int16_t number) {
        QListWidget* list = List().ListNetworkPrinters;
        list->setCurrentRow(number - 1);
        list->item(number - 1)->setSelected(true);
    }
    FormOnePrinter* WindowOf(int16_t number) {
        const CPrinterNetwork& printer = settings().ThePrinterNetwork.Item(number);
        if (!printer.bDisplayed) return nullptr;
        return qobject_cast<FormOnePrinter*>(main->PrinterDocument(printer.iDocumentNumber));
    }
    // The texts of the boxes shown so far (first lines), then forgotten.
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> out;
        for (const auto& r : ui().remarks)
            out.push_back(r.line1 + " / " + r.line2);
        ui().remarks.clear();
        return out;
    }

    std::string Store() const { return (scratch_ / "store").string(); }
    std::string Image(const std::string& folder = "Data001") const { return Store() + "/" + folder; }
    std::filesystem::path Scratch() const { return scratch_.path(); }
    std::string ReadImageFile(const std::string& name, const std::string& folder = "Data001") const {
        return testsupport::readFile(Image(folder) + "/" + name);
    }

    std::unique_ptr<frmMain> main;
    FakePrinter tcp;
    FakePrinter pty;
    std::vector<double> waits;
};

} // namespace screentest
