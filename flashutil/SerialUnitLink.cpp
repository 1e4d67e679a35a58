/*
 * Sends bytes straight to the port while a receive thread reads chunks, stores them in the ring
 * and passes them to the view. On RS-485, writeByte raises echo_ before sending, and the receive
 * thread discards one incoming byte for each count. The stop flag ends the waits in writeByte,
 * while receiving_ ends the thread. openPort starts that thread last, and closePort joins it
 * before the port is closed.
 */
#include "flashutil/SerialUnitLink.h"

#include <cerrno>
#include <sched.h>

namespace ladrin {

using namespace std::chrono_literals;

namespace {

constexpr int kMaxOutstandingEchoes = 128;

// A device that exists but is busy or not permitted counts as not found too; any other error
// becomes Refused.
bool meansNotFound(int err) {
    return err == ENOENT || err == ENXIO || err == ENODEV || err == EACCES || err == EPERM || err == EBUSY ||
           err == EISDIR || err == ENOTDIR;
}

} // namespace

SerialUnitLink::SerialUnitLink(TransferView& view, std::atomic<bool>& stop) : view_(view), stop_(stop) {}

SerialUnitLink::~SerialUnitLink() {
    closePort();
}

SerialUnitLink::OpenResult SerialUnitLink::openPort(const std::string& devicePath, bool rs485, bool fast) {
    // Ends an earlier receive thread first; assigning to a thread object that is still joinable
    // would terminate the program.
    closePort();
    rs485_ = rs485;
    echo_ = 0;
    // A hang-up stays recorded until the port is opened again.
    lineClosed_ = false;
    ring_.reset();
    settings_ = platform::SerialSettings{};
    settings_.speed = fast ? 115200 : 9600;
    settings_.dataBits = 8;
    settings_.parity = platform::SerialParity::Even;
    settings_.stopBits = platform::SerialStopBits::One;
    settings_.flow = platform::SerialFlowControl::None;
    settings_.rs485 = rs485;
    settings_.parityCheck = true;
    if (!port_.open(devicePath, settings_))
        return meansNotFound(port_.lastErrno()) ? OpenResult::NotFound : OpenResult::Refused;
    // Modem lines a pseudo-terminal or a plain adapter lacks are no reason to stop.
    port_.setDtr(true);
    if (!rs485) port_.setRts(true);
    // Whatever arrives during this pause is thrown away by the purge, before the receive thread
    // can see it.
    std::this_thread::sleep_for(250ms);
    port_.purge(platform::SerialPort::Purge::Both);
    // Set before the thread starts, or its loop could find false and end at once.
    receiving_ = true;
    receiver_ = std::thread([this] { receiveLoop(); });
    return OpenResult::Open;
}

void SerialUnitLink::closePort() {
    receiving_ = false;
    // The reader must be gone before the port is closed under it. The check also lets closePort
    // run repeatedly or without an open port.
    if (receiver_.joinable()) receiver_.join();
    if (port_.isOpen()) {
        port_.purge(platform::SerialPort::Purge::Both);
        port_.close();
    }
}

bool SerialUnitLink::reserveEcho() {
    int v = echo_.load();
    // The test precedes the increment, so 128 still passes and the count can reach 129. A failed
    // exchange reloads v, and the limit is then checked against the new value.
    while (v <= kMaxOutstandingEchoes) {
        if (echo_.compare_exchange_weak(v, v + 1)) return true;
    }
    return false;
}

// False means that no echo is due, so the byte came from the unit; the count never drops below
// zero here.
bool SerialUnitLink::consumeEcho() {
    int v = echo_.load();
    while (v > 0) {
        if (echo_.compare_exchange_weak(v, v - 1)) return true;
    }
    return false;
}

WriteResult SerialUnitLink::writeByte(unsigned char byte) {
    // One start time serves both waits below, so the silence limit covers them together.
    const auto since = std::chrono::steady_clock::now();
    auto waitedTooLong = [&] {
        return silenceLimit_ && std::chrono::steady_clock::now() - since >= *silenceLimit_;
    };
    if (rs485_) {
        // Counted before the write, because the echo may arrive before the write returns and would
        // then pass for a byte from the unit.
        while (!reserveEcho()) {
            if (stop_) return WriteResult::Stopped;
            if (waitedTooLong()) return WriteResult::Silent;
            std::this_thread::sleep_for(100us);
        }
    }
    for (;;) {
        // The short timeout lets the loop look at the stop flag and the limit between attempts.
        auto io = port_.writeAll(&byte, 1, 200ms);
        if (io.ok()) break;
        if (io.status != platform::SerialIo::Status::TimedOut) return WriteResult::Failed;
        // The line takes nothing for now: wait on, unless the transfer is over.
        if (stop_) return WriteResult::Stopped;
        if (waitedTooLong()) return WriteResult::Silent;
    }
    sched_yield();
    return WriteResult::Written;
}

std::optional<unsigned char> SerialUnitLink::takeByte(std::chrono::milliseconds wait) {
    return ring_.take(wait);
}

void SerialUnitLink::purge() {
    port_.purge(platform::SerialPort::Purge::Both);
    ring_.reset();
    // Echoes discarded with the input are no longer due; a count left standing would swallow the
    // unit's next bytes.
    echo_ = 0;
}

void SerialUnitLink::goFast() {
    platform::SerialSettings fast = settings_;
    fast.speed = 115200;
    // settings_ changes only on success, so it keeps describing the speed last accepted.
    if (port_.configure(fast)) settings_ = fast;
}

void SerialUnitLink::receiveLoop() {
    std::string chunk(4096, '\0');
    std::string shown;
    while (receiving_) {
        auto io = port_.read(chunk.data(), chunk.size(), 5ms);
        if (io.count == 0) {
            // Line errors are cleared and ignored; a hang-up (the device gone, the other end
            // closed) is told to the transfer, which would otherwise only notice the silence.
            if (io.status == platform::SerialIo::Status::Closed ||
                (io.status == platform::SerialIo::Status::Failed && (io.err == ENODEV || io.err == ENXIO)))
                lineClosed_ = true;
            // Without this pause, a dead line whose reads return at once would keep the loop
            // spinning.
            if (io.status == platform::SerialIo::Status::Closed ||
                io.status == platform::SerialIo::Status::Failed)
                std::this_thread::sleep_for(5ms);
            continue;
        }
        shown.clear();
        for (std::size_t i = 0; i < io.count; ++i) {
            // Echoes are told apart by count, not by value: with 3 due and 5 bytes read, the first
            // three are dropped and two reach the ring.
            if (rs485_ && consumeEcho()) continue;
            unsigned char b = static_cast<unsigned char>(chunk[i]);
            ring_.put(b);
            shown.push_back(static_cast<char>(b));
        }
        // This runs on the receive thread, so the view has to accept calls from there.
        if (!shown.empty()) view_.appendResponse(shown);
    }
}

} // namespace ladrin
