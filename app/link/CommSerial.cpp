#include "app/link/CommSerial.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/LinkFileReader.h"
#include "app/link/ReplyRule.h"
#include "app/settings/CSettingsStore.h"
#include "app/settings/ClassGeneralComm.h"
#include "app/settings/ClassSerialHigh.h"
#include "platform/CodePage.h"
#include "platform/SerialPort.h"

#include <QPointer>
#include <QProgressBar>

#include <vector>

namespace CommSerial {
namespace {

using Clock = std::chrono::steady_clock;
using namespace CommAllDevices2004;

constexpr std::size_t kWriteBlock = 8192;
constexpr std::size_t kReadBlock = 65536;
constexpr std::size_t kFileBlock = 8192;
// A write that the device takes nothing of for this long gives up.
constexpr std::chrono::milliseconds kWriteStall{5000};

// Flow-control bits of the device-control block's second byte (see ClassGeneralComm).
constexpr uint8_t kOutX = 1;
constexpr uint8_t kInX = 2;

struct SerialState {
    platform::SerialPort port;
    std::string reply;
    // Copies of the caller's settings, taken at open: nothing can pull them away meanwhile.
    ClassGeneralComm general;
    int16_t portNumber = 0;
    QPointer<QProgressBar> progress;
};

SerialState& state() {
    static SerialState s;
    return s;
}

std::string portContext() {
    return "Port: " + platform::toDecimal(state().portNumber);
}

void closeSerialPort() {
    SerialState& s = state();
    if (s.port.isOpen()) {
        s.port.setDtr(false);
        s.port.setRts(false);
        // Only what came in is dropped: output still on its way (the end of a file just sent)
        // must reach the printer.
        s.port.purge(platform::SerialPort::Purge::Input);
        s.port.close();
    }
    s.progress = nullptr;
}

void showNotOpen() {
    ErrorMng::ShowRemarkMessage(AllTexts::GetText(1806), AllTexts::GetText(1812));
}

} // namespace

std::string BuildComPortName(int16_t portNumber) {
    const std::string fallback = "/dev/ttyS" + platform::toDecimal(portNumber - 1);
    try {
        const std::string path = platform::trim(
            settingsio::ReadText(kDeviceSection, "COM" + platform::toDecimal(portNumber), fallback));
        return path.empty() ? fallback : path;
    } catch (const std::exception&) {
        return fallback;
    }
}

platform::SerialSettings LineSettings(const ClassGeneralComm& g, const ClassSerialHigh& endpoint) {
    platform::SerialSettings s;
    s.speed = endpoint.Speed;
    s.dataBits = g.DataBits;
    switch (g.PrepareDCB_Parity()) {
    case 1:
        s.parity = platform::SerialParity::Odd;
        break;
    case 2:
        s.parity = platform::SerialParity::Even;
        break;
    case 3:
        s.parity = platform::SerialParity::Mark;
        break;
    case 4:
        s.parity = platform::SerialParity::Space;
        break;
    default:
        s.parity = platform::SerialParity::None;
        break;
    }
    switch (g.PrepareDCB_StopBit()) {
    case 1:
        s.stopBits = platform::SerialStopBits::OneAndHalf;
        break;
    case 2:
        s.stopBits = platform::SerialStopBits::Two;
        break;
    default:
        s.stopBits = platform::SerialStopBits::One;
        break;
    }
    uint8_t lowest = 0;
    uint8_t second = 0;
    g.PrepareDCB_FlowControl(lowest, second);
    // Only XON/XOFF carries over. Output held by DSR (the "Hardware" codes) has no counterpart
    // here, and the RTS handshake of the code shown as "None" holds back only input; either,
    // made into RTS/CTS, would stop every byte on a cable without CTS. Those lines run without
    // flow control; the bounded write keeps a blocked line from hanging the program.
    s.flow =
        (second & (kOutX | kInX)) ? platform::SerialFlowControl::XonXoff : platform::SerialFlowControl::None;
    return s;
}

bool IsOpen() {
    return state().port.isOpen();
}

const std::string& SerialReply() {
    return state().reply;
}

int16_t OpenSerial(ClassGeneralComm& general, ClassSerialHigh& endpoint, QWidget* /*form*/,
                   QProgressBar* progress, int32_t mode) {
    ErrorMng::FailureScope scope;
    SerialState& s = state();
    if (s.port.isOpen()) {
        LastCommError = kPortAlreadyOpen;
        ErrorMng::ReportCommError(kPortAlreadyOpen, "Port: " + platform::toDecimal(endpoint.NumPort), "");
        return 0;
    }
    s.general = general;
    s.portNumber = endpoint.NumPort;
    s.progress = progress;
    if (!s.port.open(BuildComPortName(endpoint.NumPort))) {
        LastCommError = kPortNotOpen;
        ErrorMng::ReportCommError(kPortNotOpen, portContext() + " (" + s.port.lastError() + ")", "");
        return 0;
    }
    if (!s.port.configure(LineSettings(general, endpoint))) {
        // A line that is not set as asked would garble every byte: close it and say why.
        const std::string why = s.port.lastError();
        closeSerialPort();
        ErrorMng::ReportCommError(kLineNotSetUp, portContext() + " (" + why + ")", "");
        return 0;
    }
    // A device without modem lines (a pseudo-terminal) refuses these; the line works without.
    s.port.setDtr(true);
    s.port.setRts(true);
    if (mode == 1) CancelSerialReception();
    s.reply.clear();
    return -1;
}

void CloseSerial() {
    closeSerialPort();
}

int32_t WriteSerial(const std::string& text, std::size_t count) {
    if (count == 0 || count > text.size()) count = text.size();
    if (count == 0) return 0;
    platform::SerialPort& port = state().port;
    int32_t total = 0;
    for (std::size_t offset = 0; offset < count; offset += kWriteBlock) {
        const std::size_t block = std::min(kWriteBlock, count - offset);
        const platform::SerialIo io = port.writeAll(text.data() + offset, block, kWriteStall);
        if (io.status == platform::SerialIo::Status::Failed ||
            io.status == platform::SerialIo::Status::Closed) {
            ErrorMng::Trap(ErrorMng::kFailureGeneral, platform::describeSerialIo(io));
            return -2;
        }
        if (io.count < block) return -static_cast<int32_t>(io.count);
        total += static_cast<int32_t>(block);
    }
    return total;
}

int16_t SendStringSerial(const std::string& text) {
    if (!state().port.isOpen()) {
        showNotOpen();
        return 0;
    }
    ErrorMng::FailureScope scope;
    const int32_t written = WriteSerial(text);
    if (ErrorMng::IsFailurePending()) {
        const std::string why = ErrorMng::Pending().description;
        LastCommError = kSendFailure;
        ErrorMng::ReportError("1800", portContext() + " (" + why + ")", "");
        return 0;
    }
    if (written <= 0) {
        LastCommError = kShortWrite;
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(1802), text);
        return 0;
    }
    return -1;
}

int32_t SendAndReceiveSerial(const std::string& text, int32_t flags) {
    LastCommError = 0;
    SerialState& s = state();
    if (!s.port.isOpen()) {
        LastCommError = kPortNotOpen;
        LastReceiveResult = ReceiveResult::Failed;
        return 0;
    }
    s.reply.clear();
    const auto timeOut = ReplyTimeOut(&s.general);

    ReceiveResult end = ReceiveResult::Failed;
    if (text.empty() || SendStringSerial(text)) {
        std::vector<char> buffer(kReadBlock);
        std::size_t receivedInCall = 0;
        bool unchecked = false; // bytes in the reply the rule has not seen yet
        auto start = Clock::now();
        TimeModule::IdleWait idle;
        for (;;) {
            TimeModule::Yield();
            // The line is not the event loop's to watch: a quiet line is waited on here, for as
            // long as the loop's pace allows; bytes that are there are read at once.
            platform::SerialIo io = s.port.read(buffer.data(), buffer.size(), idle.Allowance());
            if (io.status == platform::SerialIo::Status::TimedOut) io = platform::SerialIo{};
            if (!io.ok()) {
                // The line is gone (the other end hung up, the device was pulled): no reply can
                // come any more, so the wait ends now instead of at the time-out.
                ErrorMng::FailureScope scope;
                ErrorMng::Trap(ErrorMng::kFailureGeneral, platform::describeSerialIo(io));
                ErrorMng::ReportError("1803", portContext() + " (" + platform::describeSerialIo(io) + ")",
                                      "");
                end = ReceiveResult::Failed;
                break;
            }
            if (io.count > 0) {
                receivedInCall += io.count;
                s.reply.append(buffer.data(), io.count);
                // While a large reply streams in, the rule (which scans the whole reply) waits for
                // a pause in the stream.
                unchecked = !(io.count < 1024 || receivedInCall < kReadBlock);
                if (!unchecked && TVL_Serie2::IsReplyComplete(s.reply, flags)) {
                    end = ReceiveResult::Complete;
                    break;
                }
                start = Clock::now();
                idle.Progress();
            } else if ((unchecked ||
                        ((flags & TVL_Serie2::kReplyWhenEmpty) && idle.QuietFor(kNothingMoreComes))) &&
                       TVL_Serie2::IsReplyComplete(s.reply, flags)) {
                end = ReceiveResult::Complete;
                break;
            } else {
                unchecked = false;
            }
            if (Clock::now() - start >= timeOut) {
                end = ReceiveResult::TimedOut;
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

int16_t CancelSerialReception() {
    if (!state().port.isOpen()) {
        LastCommError = kPortNotOpen;
        return -100;
    }
    SendAndReceiveSerial(std::string(), TVL_Serie2::kReplyDrain);
    state().reply.clear();
    return 0;
}

int16_t SendFileSerial(const std::string& fileName, int16_t skipStart, int16_t skipEnd, int32_t length) {
    SerialState& s = state();
    if (!s.port.isOpen()) {
        showNotOpen();
        return kLinkNotOpen;
    }
    ErrorMng::FailureScope scope;
    LinkFileReader reader;
    if (!reader.Open(fileName, skipStart, skipEnd, length)) {
        ErrorMng::ReportError("400", fileName, "");
        return kFileDidNotOpen;
    }
    QProgressBar* bar = s.progress.data();
    linkprogress::Show(bar, reader.End());
    int16_t result = kFileSent;
    std::string block;
    while (!reader.AtEnd()) {
        if (!reader.ReadBlock(kFileBlock, block)) {
            ErrorMng::ReportError("1800", fileName, "");
            result = kSendFailure;
            break;
        }
        // A block the line did not take whole ends the transfer: the printer has not got the file.
        const int32_t written = WriteSerial(block);
        if (written != static_cast<int32_t>(block.size())) {
            const std::string why =
                ErrorMng::IsFailurePending() ? ErrorMng::Pending().description : "timed out";
            ErrorMng::Trap(ErrorMng::kFailureGeneral, why);
            ErrorMng::ReportError("1800", portContext() + " (" + why + ")", "");
            result = kSendFailure;
            break;
        }
        TimeModule::Yield();
        linkprogress::Update(bar, reader.Position());
        if (Displays::IsWaitingCanceled()) {
            result = kFileNotCompleted;
            break;
        }
    }
    linkprogress::Hide(bar);
    return result;
}

} // namespace CommSerial
