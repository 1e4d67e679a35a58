/*
 * Builds the TCP client socket, which the caller then owns, and passes it to the link layer as a
 * plain pointer without giving up ownership.
 */
#include "app/core/MainLink.h"

#include "app/link/ClassComm.h"
#include "app/link/ClassGeneralComm.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/QtTcpSocketControl.h"

namespace MainLink {

std::unique_ptr<TcpSocketControl> CreateSocketControl() {
    return std::make_unique<QtTcpSocketControl>();
}

void PrepareComm(ClassGeneralComm& general, TcpSocketControl* control) {
    CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, general, nullptr, control);
}

} // namespace MainLink
