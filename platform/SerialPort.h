// A serial port on termios: raw bytes, the line settings a printer or a controller unit needs,
// the modem lines, and reads and writes that never wait without a bound.
//
// The descriptor is non-blocking. One thread may read while another writes (the two directions
// share nothing here); open, configure, the modem lines and close belong to one thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };
enum class SerialFlowControl { None, RtsCts, XonXoff };

struct SerialSettings {
    int32_t speed = 115200; // bits per second; any rate the device takes (non-standard ones too)
    int dataBits = 8;       // 5 to 8
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    SerialFlowControl flow = SerialFlowControl::None;
    // RS-485 half duplex: the driver raises RTS while it sends and keeps receiving meanwhile.
    // A device without RS-485 support ignores it.
    bool rs485 = false;
    // With parity on, bytes that arrive with a parity error are read as 0 instead of as they came.
    bool parityCheck = false;
};

// How a read or a write ended.
struct SerialIo {
    enum class Status {
        Ok,       // everything asked for was done (a read: whatever was there, maybe nothing)
        TimedOut, // the bound passed first; count says how far it got
        Closed,   // the other end hung up (pseudo-terminal closed, device gone)
        Failed,   // the system refused; err holds errno
    };
    Status status = Status::Ok;
    std::size_t count = 0;
    int err = 0;
    bool ok() const { return status == Status::Ok; }
};

class SerialPort {
  public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(SerialPort&& other) noexcept;
    SerialPort& operator=(SerialPort&& other) noexcept;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device for exclusive use (no other program may open it meanwhile) and sets it up
    // with configure(). False, with lastError() telling why, when the device does not open or
    // does not take the settings; the port is then closed again.
    bool open(const std::string& devicePath, const SerialSettings& settings);
    // Only the first half: opens the device for exclusive use, leaving its line as it is, so that
    // a caller can tell a missing or busy device from one that refuses the settings.
    bool open(const std::string& devicePath);
    // Sets the line: raw bytes, reads that return at once, the speed, character frame and flow
    // control. The device's answer is read back: speed, data bits and raw mode must hold as
    // asked, while parity, stop bits and flow control are taken as the device can hold them (a
    // pseudo-terminal keeps no parity); applied() tells what it holds. Settings no Linux port can
    // take (data bits outside 5..8, one and a half stop bits) are refused before anything is set.
    bool configure(const SerialSettings& settings);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& devicePath() const { return path_; }

    // The settings as the device holds them after the last configure().
    const SerialSettings& applied() const { return applied_; }

    // Modem lines. False when the device has none (a pseudo-terminal); callers may ignore it.
    bool setDtr(bool on);
    bool setRts(bool on);

    enum class Purge { Input, Output, Both };
    // Drops what waits in the driver's queues, unsent and unread.
    bool purge(Purge which);

    // Writes every byte, waiting for the device to take them; gives up when it has taken
    // nothing new for `stall` (a flow-controlled line that stays closed).
    SerialIo writeAll(const void* data, std::size_t count, std::chrono::milliseconds stall);
    // Reads what has arrived, at most capacity bytes, without waiting.
    SerialIo readAvailable(void* buffer, std::size_t capacity);
    // Waits up to `timeout` for something to arrive, then reads what is there. TimedOut with
    // count 0 when nothing came.
    SerialIo read(void* buffer, std::size_t capacity, std::chrono::milliseconds timeout);

    // Why the last open, configure, purge or modem-line change failed.
    const std::string& lastError() const { return lastError_; }
    int lastErrno() const { return lastErrno_; }

  private:
    bool fail(const std::string& what, int err);

    int fd_ = -1;
    std::string path_;
    SerialSettings applied_;
    std::string lastError_;
    int lastErrno_ = 0;
};

// A short text for a read or write that did not end Ok ("timed out", "closed by the other end",
// or the system's text for the error).
std::string describeSerialIo(const SerialIo& io);

} // namespace platform
