/*
 * Creates the Qt socket control, which the caller then owns, and passes a plain pointer to it on
 * to the link layer as TCP/IP.
 */
#include "app/shell/MainLink.h"

#include "app/link/CommAllDevices2004.h"
#include "app/link/QtTcpSocketControl.h"
#include "app/settings/ClassComm.h"
#include "app/settings/ClassGeneralComm.h"

namespace MainLink {

std::unique_ptr<TcpSocketControl> CreateSocketControl() {
    return std::make_unique<QtTcpSocketControl>();
}

void PrepareComm(ClassGeneralComm& general, TcpSocketControl* control) {
    CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, general, nullptr, control);
}

} // namespace MainLink
