#include "app/core/MainLink.h"

#include "app/link/ClassGeneralComm.h"
#include "app/link/TcpSocketControl.h"

namespace MainLink {

// The link layer's façade and its socket control join here.
std::unique_ptr<TcpSocketControl> CreateSocketControl(QObject*) {
    return nullptr;
}

void PrepareComm(ClassGeneralComm&, TcpSocketControl*) {}

} // namespace MainLink
