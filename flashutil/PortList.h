// The serial devices of this machine, as the port list shows them.
#pragma once

#include <string>
#include <vector>

namespace ladrin {

// Device paths (/dev/<name>) of the serial devices that sysfs lists under class tty with a
// device behind them, sorted as text. Nothing is opened: an open can toggle a modem line.
std::vector<std::string> ListSerialDevices(const std::string& sysClassTty = "/sys/class/tty");

} // namespace ladrin
