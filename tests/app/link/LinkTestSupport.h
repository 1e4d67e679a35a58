// Shared set-up of the link tests: a settings store and scripted boxes of their own, the
// program's socket control, and a fake printer on a pseudo-terminal or on 127.0.0.1 that the
// printer's link points at.
#pragma once

#include "app/core/CoreTestSupport.h"
#include "app/core/Displays.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/CommSerial.h"
#include "app/link/CommTcpIp2005.h"
#include "app/link/QtTcpSocketControl.h"
#include "app/settings/ClassComm.h"
#include "app/settings/ClassGeneralComm.h"
#include "app/settings/test_settings_model_env.h"
#include "fakes/FakePrinter.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace linktest {

using namespace std::chrono_literals;
using fakeprinter::Answer;
using fakeprinter::Command;
using fakeprinter::FakePrinter;

inline const char* lineName(FakePrinter::Line line) {
    return line == FakePrinter::Line::Tcp ? "Tcp" : "Pty";
}

// A socket control that records what the transport does with it.
class RecordingSocketControl : public TcpSocketControl {
  public:
    QtTcpSocketControl inner;
    std::vector<std::size_t> sentSizes;
    int connects = 0;
    // Texts handed over before the send-complete of the text before them had come.
    int sendsBeforeComplete = 0;
    // Runs after each text handed over (a test's finger on the cancel button, say).
    std::function<void()> afterSend;
    // When above 0, the send-complete of every n-th text comes a millisecond late, as from a
    // socket whose buffer was full for a moment.
    std::size_t lateCompleteEvery = 0;

    void SetRemotePort(int32_t port) override { inner.SetRemotePort(port); }
    void SetRemoteHost(const std::string& host) override { inner.SetRemoteHost(host); }
    int16_t State() const override { return inner.State(); }
    int32_t BytesReceived() const override { return inner.BytesReceived(); }
    void Connect() override {
        ++connects;
        inner.Connect();
    }
    void Close() override { inner.Close(); }
    std::string GetData(int32_t maxLength) override { return inner.GetData(maxLength); }
    void SendData(const std::string& bytes) override {
        inner.SendData(bytes);
        if (!sentSizes.empty() && !lastSendCompleted_) ++sendsBeforeComplete;
        lastSendCompleted_ = false;
        sentSizes.push_back(bytes.size());
        if (afterSend) afterSend();
    }
    void SetEvents(Events events) override {
        events.sendComplete = [this, complete = std::move(events.sendComplete)] {
            auto deliver = [this, complete] {
                lastSendCompleted_ = true;
                if (complete) complete();
            };
            if (lateCompleteEvery > 0 && sentSizes.size() % lateCompleteEvery == 0)
                QTimer::singleShot(1ms, &inner, deliver);
            else
                deliver();
        };
        inner.SetEvents(std::move(events));
    }
    ~RecordingSocketControl() override { CommTcpIp2005::ForgetControl(this); }

  private:
    bool lastSendCompleted_ = true;
};

// The serial port number the tests give their printer.
inline constexpr int16_t kTestPort = 5;

class LinkFixture {
  public:
    explicit LinkFixture(FakePrinter::Line line, std::chrono::milliseconds timeOut = 400ms) : printer(line) {
        coretest::ensureQtApp();
        Displays::ForgetSharedWaitingWindow();
        ErrorMng::ClearPendingFailure();
        general.SetDefaultValues();
        link.SetDefaultValues();
        if (line == FakePrinter::Line::Pty) {
            settingsio::WriteText(CommSerial::kDeviceSection, "COM5", printer.devicePath());
            link.GlobTypeCommunication = ClassComm::kTypeSerial;
            link.cCommSerialPort.NumPort = kTestPort;
        } else {
            link.GlobTypeCommunication = ClassComm::kTypeTcpIp;
            link.cCommTcpIpPort.SetValues(printer.tcpPort(), "127.0.0.1");
        }
        CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, general, nullptr, &control);
        CommAllDevices2004::SetTimeOutOverride(timeOut);
        CommAllDevices2004::LastCommError = 0;
        CommAllDevices2004::LastReplyText.clear();
    }
    ~LinkFixture() {
        CommAllDevices2004::CloseComm();
        CommAllDevices2004::SetTimeOutOverride(std::nullopt);
        Displays::ForgetSharedWaitingWindow();
        ErrorMng::ClearPendingFailure();
    }
    LinkFixture(const LinkFixture&) = delete;
    LinkFixture& operator=(const LinkFixture&) = delete;

    // Over TCP/IP the link is up as soon as the system has made the connection, which can be
    // before the fake's thread has taken it: bytes the fake sends unasked are only sent on a
    // connection it holds, so the open returns once it holds every connection made.
    bool open(int32_t mode = 0) {
        const bool opened = CommAllDevices2004::OpenComm(link, &general, nullptr, nullptr, mode) != 0;
        if (opened && printer.line() == FakePrinter::Line::Tcp) {
            const auto until = std::chrono::steady_clock::now() + 2s;
            while (printer.Connections() < control.connects && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
        }
        return opened;
    }
    ScriptedUi& ui() { return env.ui(); }

    // Input that waits for the program when it opens the link: on a pseudo-terminal already in
    // the line, on TCP/IP sent as soon as the connection is accepted.
    void pendingAtOpen(const std::string& bytes) {
        if (printer.line() == FakePrinter::Line::Pty) {
            printer.Send(Answer::Bytes(bytes));
            printer.WaitUntilSent(2000ms);
        } else {
            printer.OnConnect(Answer::Bytes(bytes));
        }
    }

    // Presses the cancel button of the waiting window after `delay`, while the program waits.
    void cancelAfter(std::chrono::milliseconds delay) {
        Displays::ShowWaitingForm("on");
        QTimer::singleShot(delay, [this] {
            if (!ui().waitingWindows.empty()) ui().waitingWindows.back()->canceled = true;
        });
    }

    SettingsTestEnv env;
    RecordingSocketControl control;
    ClassGeneralComm general;
    ClassComm link;
    FakePrinter printer;
};

} // namespace linktest
