// The main window's part in the printer link: it hosts the TCP client socket control and hands
// it, with the general line settings, to the link layer once the settings are loaded.
#pragma once

#include <memory>

class ClassGeneralComm;
class QObject;
class TcpSocketControl;

namespace MainLink {

// The socket control the main window hosts (its events reach the TCP link through the link
// layer); none while the link layer offers no control.
std::unique_ptr<TcpSocketControl> CreateSocketControl(QObject* host);
// Prepares the link layer for TCP/IP with the general line settings, no printer link and the
// hosted socket control.
void PrepareComm(ClassGeneralComm& general, TcpSocketControl* control);

} // namespace MainLink
