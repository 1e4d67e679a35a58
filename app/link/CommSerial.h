// The serial transport: one port at a time, set up from the link settings, command texts and
// files written to it, replies collected until the completion rule holds, the time-out passes
// (restarted by every arrival) or the user cancels. Only the link façade calls it.
#pragma once

#include "platform/SerialPort.h"

#include <cstdint>
#include <string>

class ClassGeneralComm;
class ClassSerialHigh;
class QProgressBar;
class QWidget;

namespace CommSerial {

// The settings-store section and key that map a port number to a device: section
// "SerialDevices", key "COM" and the number; without one, port n is /dev/ttyS<n-1>.
inline constexpr const char* kDeviceSection = "SerialDevices";
std::string BuildComPortName(int16_t portNumber);

// The line settings of a link as the serial port takes them: speed, data bits, parity and stop
// bits as coded; of the flow-control codes only XON/XOFF carries over, the others run without.
platform::SerialSettings LineSettings(const ClassGeneralComm& general, const ClassSerialHigh& endpoint);

int16_t OpenSerial(ClassGeneralComm& general, ClassSerialHigh& endpoint, QWidget* form,
                   QProgressBar* progress, int32_t mode);
void CloseSerial();
int16_t SendStringSerial(const std::string& text);
int32_t SendAndReceiveSerial(const std::string& text, int32_t flags);
int16_t SendFileSerial(const std::string& fileName, int16_t skipStart, int16_t skipEnd, int32_t length);
// Reads and drops what is pending. 0, or -100 when no port is open.
int16_t CancelSerialReception();

bool IsOpen();
// The reply the last send-and-receive collected.
const std::string& SerialReply();

// Writes a text in blocks; the count written, -2 when the line failed, minus the count of the
// block that stopped short. Count 0 writes the whole text.
int32_t WriteSerial(const std::string& text, std::size_t count = 0);

} // namespace CommSerial
