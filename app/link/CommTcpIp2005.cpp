#include "app/link/CommTcpIp2005.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/TcpSocketControl.h"
#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/LinkFileReader.h"
#include "app/link/ReplyRule.h"
#include "app/settings/ClassGeneralComm.h"
#include "app/settings/ClassTcpIp.h"
#include "platform/CodePage.h"

#include <QPointer>
#include <QProgressBar>

#include <chrono>
#include <exception>

namespace CommTcpIp2005 {
namespace {

using Clock = std::chrono::steady_clock;
using namespace CommAllDevices2004;

constexpr std::size_t kFileBlock = 128;
// The longest wait for the control to take the next text, like the serial write time-out.
constexpr std::chrono::milliseconds kSendReadyWait{5000};
// Reconnects after a refused connection are spaced at least this far apart.
constexpr std::chrono::milliseconds kReconnectGap{200};

struct TcpState {
    TcpSocketControl* control = nullptr; // the main window's; not owned
    ClassTcpIp endpoint;
    ClassGeneralComm general; // a copy taken at open
    QPointer<QProgressBar> progress;
    bool sendReady = true;
    bool dataArrived = false;
    std::string incoming;
    std::string reply;
};

TcpState& state() {
    static TcpState s;
    return s;
}

bool connectedState(int16_t st) {
    return st == TcpSocketControl::kStateConnected || st == TcpSocketControl::kStateListening;
}

std::string linkContext() {
    return "TcpIp: " + state().endpoint.StringToDisplay();
}

void showNoControl() {
    ErrorMng::ShowRemarkMessage(AllTexts::GetText(1806), AllTexts::GetText(1812));
}

void connectTcpIp() {
    TcpState& s = state();
    if (s.control->State() != TcpSocketControl::kStateClosed) return;
    s.control->SetRemoteHost(s.endpoint.Adress);
    s.control->SetRemotePort(s.endpoint.NumPortClient);
    s.control->Connect();
}

void moveIncomingToReply() {
    TcpState& s = state();
    s.reply += s.incoming;
    s.incoming.clear();
    s.dataArrived = false;
}

void flushTcpIpInput() {
    TcpState& s = state();
    if (s.control->BytesReceived() > 0 && s.control->State() == TcpSocketControl::kStateConnected)
        s.control->GetData(0);
    ClearTcpIpBuffers();
    SendAndReceiveTcpIp(std::string(), TVL_Serie2::kReplyDrain);
    // What was drained is gone for good, as on the serial line: a later collect-only call must
    // not find it in the reply.
    state().reply.clear();
}

bool waitTcpIpConnected(bool drain, std::chrono::milliseconds timeOut) {
    TcpState& s = state();
    if (!s.control) return false;
    bool connected = false;
    try {
        const auto begin = Clock::now();
        // The wait moves on while the control is busy (resolving the host, say), but never past
        // twice the time-out.
        const auto hardEnd = begin + 2 * timeOut;
        auto deadline = begin + timeOut;
        auto lastConnect = begin - kReconnectGap;
        TimeModule::IdleWait idle;
        for (;;) {
            idle.Pass();
            if (Displays::IsWaitingCanceled()) {
                ErrorMng::ShowRemarkMessage(AllTexts::GetText(1812), AllTexts::GetText(1837));
                s.control->Close();
                break;
            }
            const int16_t st = s.control->State();
            const auto now = Clock::now();
            if (connectedState(st)) {
                connected = true;
                break;
            }
            if (st == TcpSocketControl::kStateClosed) {
                if (now - lastConnect >= kReconnectGap) {
                    connectTcpIp();
                    lastConnect = now;
                }
            } else if (st == TcpSocketControl::kStateError) {
                s.control->Close(); // the next pass connects again
            } else if (st != TcpSocketControl::kStateConnecting) {
                deadline = now + timeOut;
            }
            if (now >= deadline || now >= hardEnd) break;
        }
        TimeModule::Yield();
        if (connected && drain) flushTcpIpInput();
        TimeModule::Yield();
    } catch (const std::exception& e) {
        ErrorMng::FailureScope scope;
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("1803", e.what(), "");
        connected = false;
    }
    if (!connected) ErrorMng::ShowRemarkMessage(AllTexts::GetText(1803), linkContext());
    return connected;
}

enum class SendOutcome { Sent, Cancelled, TimedOut, Failed };

// Hands the text to the control once it has sent everything before. Failed leaves the failure
// pending.
SendOutcome sendDataWhenReady(const std::string& text) {
    TcpState& s = state();
    const auto deadline = Clock::now() + kSendReadyWait;
    TimeModule::IdleWait idle;
    for (;;) {
        // Ready at once is the usual case inside a file send: the send-complete of the block
        // before came in while the program yielded after sending it. The block then goes out
        // without any pause; only a send-complete that is late is waited for.
        if (s.sendReady) {
            s.sendReady = false;
            try {
                s.control->SendData(text);
            } catch (const std::exception& e) {
                ErrorMng::TrapException(e);
                return SendOutcome::Failed;
            }
            TimeModule::Yield();
            return SendOutcome::Sent;
        }
        idle.Pass();
        if (s.control->State() != TcpSocketControl::kStateConnected) {
            ErrorMng::Trap(ErrorMng::kFailureGeneral, "the connection was closed");
            return SendOutcome::Failed;
        }
        if (Displays::IsWaitingCanceled()) return SendOutcome::Cancelled;
        if (Clock::now() >= deadline) {
            ErrorMng::Trap(ErrorMng::kFailureGeneral, "the printer took nothing for 5 seconds");
            return SendOutcome::TimedOut;
        }
    }
}

} // namespace

int16_t SetTcpIpObjects(TcpSocketControl* control, int32_t port, const std::string& address,
                        QProgressBar* progress) {
    TcpState& s = state();
    if (s.control && s.control != control) s.control->SetEvents({});
    s.control = control;
    if (control) control->SetEvents({OnDataArrival, OnSendComplete});
    s.endpoint.SetValues(port, address);
    s.progress = progress;
    return -1;
}

void ForgetControl(const TcpSocketControl* control) {
    if (state().control == control) state().control = nullptr;
}

int16_t OpenTcpIp(ClassGeneralComm* general, ClassTcpIp& endpoint, QWidget* /*form*/, QProgressBar* progress,
                  int32_t mode) {
    TcpState& s = state();
    if (general) s.general = *general;
    // A new conversation starts with an empty reply, as on the serial line: a collect-only call
    // must not hand back the reply of the printer talked to before.
    s.reply.clear();
    SetTcpIpObjects(s.control, endpoint.NumPortClient, endpoint.Adress, progress);
    return waitTcpIpConnected(mode == 1, ReplyTimeOut(&s.general)) ? -1 : 0;
}

void CloseTcpIpComm() {
    if (state().control) state().control->Close();
}

void ClearTcpIpBuffers() {
    TcpState& s = state();
    s.dataArrived = false;
    s.incoming.clear();
    s.reply.clear();
    s.sendReady = true;
}

void OnDataArrival(int32_t count) {
    TcpState& s = state();
    if (!s.control) return;
    s.incoming += s.control->GetData(count);
    s.dataArrived = true;
    // The send-ready flag stays: bytes coming in say nothing about bytes going out, and clearing
    // it would stall the next block of a file send until the user cancels.
}

void OnSendComplete() {
    state().sendReady = true;
}

const std::string& TcpReply() {
    return state().reply;
}

int16_t SendStringTcpIp(const std::string& text) {
    TcpState& s = state();
    if (!s.control) {
        showNoControl();
        return 0;
    }
    ErrorMng::FailureScope scope;
    ClearTcpIpBuffers();
    const SendOutcome outcome = sendDataWhenReady(text);
    TimeModule::Yield();
    if (outcome == SendOutcome::Failed || outcome == SendOutcome::TimedOut) {
        LastCommError = kSendFailure;
        const std::string why = ErrorMng::Pending().description;
        ErrorMng::ReportError("1800", platform::toDecimal(s.control->State()) + " (" + why + ")", "");
        return 0;
    }
    return outcome == SendOutcome::Sent ? -1 : 0;
}

int32_t SendAndReceiveTcpIp(const std::string& text, int32_t flags) {
    LastCommError = 0;
    TcpState& s = state();
    if (!s.control) {
        showNoControl();
        LastReceiveResult = ReceiveResult::Failed;
        return 0;
    }
    if (s.control->State() != TcpSocketControl::kStateConnected) {
        LastReceiveResult = ReceiveResult::Failed;
        return 0;
    }
    const auto timeOut = ReplyTimeOut(&s.general);
    ReceiveResult end = ReceiveResult::Failed;
    if (text.empty() || SendStringTcpIp(text)) {
        end = ReceiveResult::TimedOut;
        auto deadline = Clock::now() + timeOut;
        TimeModule::IdleWait idle;
        while (Clock::now() < deadline) {
            idle.Pass();
            if (s.dataArrived) {
                idle.Progress();
                deadline = Clock::now() + timeOut; // every arrival restarts the time-out
                moveIncomingToReply();
                if (TVL_Serie2::IsReplyComplete(s.reply, flags)) {
                    end = ReceiveResult::Complete;
                    break;
                }
            } else if ((flags & TVL_Serie2::kReplyWhenEmpty) && idle.QuietFor(kNothingMoreComes) &&
                       TVL_Serie2::IsReplyComplete(s.reply, flags)) {
                end = ReceiveResult::Complete;
                break;
            } else if (s.control->State() != TcpSocketControl::kStateConnected &&
                       s.control->BytesReceived() == 0) {
                // The printer closed or reset the connection: nothing more can come.
                ErrorMng::FailureScope scope;
                ErrorMng::Trap(ErrorMng::kFailureGeneral, "the connection was closed");
                ErrorMng::ReportError("1803", linkContext() + " (the connection was closed)", "");
                end = ReceiveResult::Failed;
                break;
            }
            if (Displays::IsWaitingCanceled()) {
                end = ReceiveResult::Cancelled;
                break;
            }
        }
    }

    int32_t result = static_cast<int32_t>(s.reply.size());
    TimeModule::Yield();
    if (Displays::IsWaitingCanceled()) end = ReceiveResult::Cancelled;
    if (end == ReceiveResult::Cancelled) LastCommError = kCancelledByUser;
    // A reply that had to complete and did not is no reply, whatever part of it arrived.
    if (end == ReceiveResult::TimedOut && TVL_Serie2::TimeOutEndsNormally(flags))
        end = ReceiveResult::Complete;
    if (end != ReceiveResult::Complete) result = 0;
    LastReceiveResult = end;
    return result;
}

int16_t SendFileTcpIp(const std::string& fileName, int16_t skipStart, int16_t skipEnd, int32_t length) {
    TcpState& s = state();
    if (!s.control) {
        showNoControl();
        return kLinkNotOpen;
    }
    ErrorMng::FailureScope scope;
    s.sendReady = true;
    LinkFileReader reader;
    if (!reader.Open(fileName, skipStart, skipEnd, length)) {
        ErrorMng::ReportError("400", fileName, "");
        return kFileDidNotOpen;
    }
    QProgressBar* bar = s.progress.data();
    linkprogress::Show(bar, reader.End());
    Displays::ShowWaitingForm("on", AllTexts::GetText(1838), AllTexts::GetText(1839));
    int16_t result = kFileSent;
    std::string block;
    while (!reader.AtEnd()) {
        if (!reader.ReadBlock(kFileBlock, block)) {
            ErrorMng::ReportError("1800", fileName, "");
            result = kSendFailure;
            break;
        }
        const SendOutcome outcome = sendDataWhenReady(block);
        if (outcome == SendOutcome::Cancelled) {
            result = kFileNotCompleted;
            break;
        }
        if (outcome != SendOutcome::Sent) {
            const std::string why = ErrorMng::Pending().description;
            ErrorMng::ReportError("1800", linkContext() + " (" + why + ")", "");
            result = kSendFailure;
            break;
        }
        linkprogress::Update(bar, reader.Position());
        if (Displays::IsWaitingCanceled()) {
            result = kFileNotCompleted;
            break;
        }
    }
    Displays::ShowWaitingForm("off");
    linkprogress::Hide(bar);
    return result;
}

} // namespace CommTcpIp2005
