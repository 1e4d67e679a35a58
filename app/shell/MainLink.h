// The main window's part in the printer link: it hosts the TCP client socket control and hands
// it, with the general line settings, to the link layer once the settings are loaded.
#pragma once

#include <memory>

class ClassGeneralComm;
class TcpSocketControl;

namespace MainLink {

// The socket control the main window hosts. The link layer takes its data-arrival and
// send-complete events once the control is handed to it.
std::unique_ptr<TcpSocketControl> CreateSocketControl();
// Prepares the link layer for TCP/IP with the general line settings, no printer link and the
// hosted socket control.
void PrepareComm(ClassGeneralComm& general, TcpSocketControl* control);

} // namespace MainLink
