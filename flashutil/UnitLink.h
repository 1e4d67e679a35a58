// The line to the controller unit as the transfer sequence sees it.
#pragma once

#include <chrono>
#include <optional>

namespace ladrin {

enum class WriteResult {
    Written,
    Stopped, // the stop request ended a wait for echoes
    Failed,  // the port refused the byte (an unplugged adapter)
    Silent   // an RS-485 line gave no echo for the whole silence limit
};

class UnitLink {
  public:
    virtual ~UnitLink() = default;
    // One byte to the unit (on RS-485 after the echo bookkeeping).
    virtual WriteResult writeByte(unsigned char byte) = 0;
    // The oldest received byte, waiting at most `wait` for one.
    virtual std::optional<unsigned char> takeByte(std::chrono::milliseconds wait) = 0;
    // Drops whatever was received and not yet taken, and the outstanding echoes.
    virtual void purge() = 0;
    // Switches the line to 115200 baud.
    virtual void goFast() = 0;
    // The other end has hung up: nothing more will come.
    virtual bool lineClosed() const { return false; }
};

} // namespace ladrin
