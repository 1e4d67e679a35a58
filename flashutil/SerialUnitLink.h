// The line to the unit on a serial port: 9600 8E1 raw, a receive thread filling the ring, and on
// a two-wire RS-485 line the count of sent bytes whose echo has not come back yet.
#pragma once

#include "flashutil/RingBuffer.h"
#include "flashutil/TransferView.h"
#include "flashutil/UnitLink.h"
#include "platform/SerialPort.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace ladrin {

class SerialUnitLink : public UnitLink {
  public:
    enum class OpenResult { Open, NotFound, Refused };

    SerialUnitLink(TransferView& view, std::atomic<bool>& stop);
    ~SerialUnitLink() override;
    SerialUnitLink(const SerialUnitLink&) = delete;
    SerialUnitLink& operator=(const SerialUnitLink&) = delete;

    // Opens and configures the port (at 115200 when fast, else 9600) and starts the receive thread.
    OpenResult openPort(const std::string& devicePath, bool rs485, bool fast = false);
    // Ends the receive thread, then closes the port.
    void closePort();
    // Command-line mode: an echo wait that lasts this long gives up.
    void setSilenceLimit(std::optional<std::chrono::milliseconds> limit) { silenceLimit_ = limit; }

    WriteResult writeByte(unsigned char byte) override;
    std::optional<unsigned char> takeByte(std::chrono::milliseconds wait) override;
    void purge() override;
    void goFast() override;
    bool lineClosed() const override { return lineClosed_.load(); }

    int outstandingEchoes() const { return echo_.load(); }
    RingBuffer& ring() { return ring_; }

  private:
    void receiveLoop();
    bool reserveEcho();
    bool consumeEcho();

    TransferView& view_;
    std::atomic<bool>& stop_;
    platform::SerialPort port_;
    platform::SerialSettings settings_;
    RingBuffer ring_;
    std::atomic<int> echo_{0};
    std::atomic<bool> receiving_{false};
    std::atomic<bool> lineClosed_{false};
    std::thread receiver_;
    bool rs485_ = false;
    std::optional<std::chrono::milliseconds> silenceLimit_;
};

} // namespace ladrin
