// The TCP/IP transport: drives the main window's socket control to reach a printer's address
// and port, sends command texts and files, and collects replies until the completion rule holds,
// the time-out passes (restarted by every arrival) or the user cancels. The control's events only
// store what arrived or note that a send went out; the waits poll those notes while they yield.
#pragma once

#include <cstdint>
#include <string>

class ClassGeneralComm;
class ClassTcpIp;
class QProgressBar;
class QWidget;
class TcpSocketControl;

namespace CommTcpIp2005 {

// Keeps the socket control (and takes its events), the endpoint and the progress bar. -1.
int16_t SetTcpIpObjects(TcpSocketControl* control, int32_t port, const std::string& address,
                        QProgressBar* progress);
// Called by a control that goes away: the transport forgets it when it is the one it holds.
void ForgetControl(const TcpSocketControl* control);
// Connects (or finds the control connected); mode 1 discards pending input afterwards. A link
// not up within the time-out is reported (text 1803 with the link text).
int16_t OpenTcpIp(ClassGeneralComm* general, ClassTcpIp& endpoint, QWidget* form, QProgressBar* progress,
                  int32_t mode);
void CloseTcpIpComm();
int16_t SendStringTcpIp(const std::string& text);
int32_t SendAndReceiveTcpIp(const std::string& text, int32_t flags);
// Sends a file in blocks of 128 bytes, each after the one before has gone out.
int16_t SendFileTcpIp(const std::string& fileName, int16_t skipStart, int16_t skipEnd, int32_t length);
void ClearTcpIpBuffers();
// The control's events.
void OnDataArrival(int32_t count);
void OnSendComplete();
// The address dialog on a link text "port:a.b.c.d": the edited link text, or empty when cancelled.
std::string AskTcpIpAddress(const std::string& linkText);

// The reply the last send-and-receive collected.
const std::string& TcpReply();

} // namespace CommTcpIp2005
