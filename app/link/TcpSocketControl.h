// The TCP client socket control that the main window hosts. Before a connection the link
// layer points it at one printer; the TCP transport builds on the rest of the control.
#pragma once

#include <cstdint>
#include <string>

class TcpSocketControl {
public:
    virtual ~TcpSocketControl() = default;
    // Each throws std::exception when the control refuses the value (for instance while it is
    // connected).
    virtual void SetRemotePort(int32_t port) = 0;
    virtual void SetRemoteHost(const std::string& host) = 0;
};
