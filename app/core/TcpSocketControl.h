// The TCP client socket control that the main window hosts. Before a connection the link
// layer points it at one printer; the TCP transport drives the rest: connect, close, state,
// send, take received bytes, and the two events it raises while the program yields to its event
// loop (data arrived, send complete).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TcpSocketControl {
  public:
    // The states the transport tells apart; the others count as "busy".
    enum : int16_t {
        kStateClosed = 0,
        kStateOpen = 1,
        kStateListening = 2,
        kStateConnectionPending = 3,
        kStateResolvingHost = 4,
        kStateHostResolved = 5,
        kStateConnecting = 6,
        kStateConnected = 7,
        kStateClosing = 8,
        kStateError = 9,
    };

    struct Events {
        std::function<void(int32_t bytesWaiting)> dataArrival;
        std::function<void()> sendComplete; // everything handed to SendData has gone out
    };

    virtual ~TcpSocketControl() = default;
    // Each throws std::exception when the control refuses the value (for instance while it is
    // connected).
    virtual void SetRemotePort(int32_t port) = 0;
    virtual void SetRemoteHost(const std::string& host) = 0;

    virtual int16_t State() const = 0;
    virtual int32_t BytesReceived() const = 0;
    // Starts a connection to the remote host and port; the state tells how it goes.
    virtual void Connect() = 0;
    // Ends the connection at once; the state becomes closed (also after an error).
    virtual void Close() = 0;
    // Takes up to maxLength received bytes (everything waiting when maxLength <= 0).
    virtual std::string GetData(int32_t maxLength) = 0;
    // Hands the bytes over for sending; throws std::exception when not connected.
    virtual void SendData(const std::string& bytes) = 0;
    // Where the control raises its events (replaces the handlers given before).
    virtual void SetEvents(Events events) = 0;
};
