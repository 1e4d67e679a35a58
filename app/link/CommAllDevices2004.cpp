#include "app/link/CommAllDevices2004.h"

#include "app/core/ErrorMng.h"
#include "app/link/CommSerial.h"
#include "app/link/CommTcpIp2005.h"
#include "app/link/PrinterConversation.h"
#include "app/settings/ClassComm.h"
#include "app/settings/ClassGeneralComm.h"

namespace CommAllDevices2004 {
namespace {

struct FacadeState {
    bool current = false;                    // a link is being used
    int32_t currentType = 0;                 // its type when it was opened
    std::optional<ClassGeneralComm> general; // a copy of the line settings last given
    std::optional<std::chrono::milliseconds> timeOutOverride;
};

FacadeState& state() {
    static FacadeState s;
    return s;
}

void registerErrorSource() {
    ErrorMng::SetLastCommErrorSource([] { return LastCommError; });
}

// A call that needs a link made while none is current is the caller's fault: it becomes the
// caller's pending failure, which its report shows.
bool haveLink() {
    if (state().current) return true;
    ErrorMng::Trap(ErrorMng::kFailureGeneral, "no printer link is open");
    return false;
}

// A handler that runs during the wait of another conversation may not touch the link that
// conversation uses: its call does nothing, and leaves the reply, the error value and the current
// link of that conversation as they are.
bool outsideTheConversation() {
    return !PrinterConversation::MayTalk();
}

} // namespace

int16_t PrepareComm(int32_t type, ClassGeneralComm& general, ClassComm* link, TcpSocketControl* control) {
    if (outsideTheConversation()) return 0;
    if (!link) return InitialiseDevices(ClassComm::kTypeTcpIp, general, nullptr, control);
    InitialiseDevices(type, general, link, control);
    return control && link->cCommTcpIpPort.PrepareTcpIpWinsock(*control) ? -1 : 0;
}

int16_t InitialiseDevices(int32_t type, ClassGeneralComm& general, ClassComm* link,
                          TcpSocketControl* control) {
    if (outsideTheConversation()) return 0;
    registerErrorSource();
    state().general = general;
    if (link) {
        state().current = true;
        state().currentType = link->GlobTypeCommunication;
        link->InitialiseDevicesMemory(type);
    }
    if (!control) return -1;
    if (link)
        CommTcpIp2005::SetTcpIpObjects(control, link->cCommTcpIpPort.NumPortClient,
                                       link->cCommTcpIpPort.Adress, nullptr);
    else
        CommTcpIp2005::SetTcpIpObjects(control, 0, std::string(), nullptr);
    return -1;
}

int16_t OpenComm(ClassComm& link, ClassGeneralComm* general, QWidget* form, QProgressBar* progress,
                 int32_t mode) {
    // Another conversation runs: this open is refused before it touches that conversation's link.
    if (PrinterConversation::RefusedNow()) return 0;
    registerErrorSource();
    FacadeState& s = state();
    s.current = true;
    s.currentType = link.GlobTypeCommunication;
    if (general) s.general = *general;
    PrinterConversation::TakeForLink();
    int16_t opened = 0;
    switch (s.currentType) {
    case ClassComm::kTypeTcpIp:
        opened = CommTcpIp2005::OpenTcpIp(s.general ? &*s.general : nullptr, link.cCommTcpIpPort, form,
                                          progress, mode);
        break;
    case ClassComm::kTypeSerial:
        if (!s.general) {
            ErrorMng::Trap(ErrorMng::kFailureGeneral, "no line settings");
            break;
        }
        opened = CommSerial::OpenSerial(*s.general, link.cCommSerialPort, form, progress, mode);
        break;
    default:
        break;
    }
    // A link that did not open holds nothing, also for a caller that does not close it.
    if (opened == 0) PrinterConversation::ReleaseForLink();
    return opened;
}

int32_t SendAndReceive(const std::string& text, int32_t flags) {
    if (outsideTheConversation()) return 0;
    if (!haveLink()) {
        LastReceiveResult = ReceiveResult::Failed;
        return 0;
    }
    int32_t result = 0;
    switch (state().currentType) {
    case ClassComm::kTypeTcpIp:
        result = CommTcpIp2005::SendAndReceiveTcpIp(text, flags);
        LastReplyText = CommTcpIp2005::TcpReply();
        break;
    case ClassComm::kTypeSerial:
        result = CommSerial::SendAndReceiveSerial(text, flags);
        LastReplyText = CommSerial::SerialReply();
        break;
    default:
        LastReceiveResult = ReceiveResult::None;
        break;
    }
    return result;
}

int16_t SendString(const std::string& text) {
    if (outsideTheConversation() || !haveLink()) return 0;
    switch (state().currentType) {
    case ClassComm::kTypeTcpIp:
        return CommTcpIp2005::SendStringTcpIp(text);
    case ClassComm::kTypeSerial:
        return CommSerial::SendStringSerial(text);
    default:
        return 0;
    }
}

int16_t SendFile(const std::string& fileName, int16_t skipStart, int16_t skipEnd, int32_t length) {
    if (outsideTheConversation()) return kLinkNotOpen;
    if (!haveLink()) return 0;
    switch (state().currentType) {
    case ClassComm::kTypeTcpIp:
        return CommTcpIp2005::SendFileTcpIp(fileName, skipStart, skipEnd, length);
    case ClassComm::kTypeSerial:
        return CommSerial::SendFileSerial(fileName, skipStart, skipEnd, length);
    default:
        return 0;
    }
}

int16_t ResetReception() {
    if (outsideTheConversation() || !state().current) return 0;
    switch (state().currentType) {
    case ClassComm::kTypeTcpIp:
        CommTcpIp2005::ClearTcpIpBuffers();
        break;
    case ClassComm::kTypeSerial:
        CommSerial::CancelSerialReception();
        break;
    default:
        break;
    }
    return 0;
}

void CloseComm() {
    if (outsideTheConversation()) return;
    // Closing twice does no harm, so it is no failure either.
    if (state().current) {
        switch (state().currentType) {
        case ClassComm::kTypeTcpIp:
            CommTcpIp2005::CloseTcpIpComm();
            break;
        case ClassComm::kTypeSerial:
            CommSerial::CloseSerial();
            break;
        default:
            break;
        }
        state().current = false;
    }
    PrinterConversation::ReleaseForLink();
}

std::chrono::milliseconds ReplyTimeOut(const ClassGeneralComm* general) {
    if (state().timeOutOverride) return *state().timeOutOverride;
    const int seconds = general ? general->iTimeOutInSeconds : 8;
    return std::chrono::milliseconds(seconds < 0 ? 0 : seconds * 1000);
}

void SetTimeOutOverride(std::optional<std::chrono::milliseconds> timeOut) {
    state().timeOutOverride = timeOut;
}

} // namespace CommAllDevices2004
