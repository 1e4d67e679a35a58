// The socket control of the main window, on QTcpSocket: its signals arrive while the program
// yields to the event loop and become the control's data-arrival and send-complete events.
#pragma once

#include "app/core/TcpSocketControl.h"

#include <QObject>
#include <QTcpSocket>

class QtTcpSocketControl : public QObject, public TcpSocketControl {
    Q_OBJECT
  public:
    // Owned by the window that hosts it (not by a Qt parent).
    QtTcpSocketControl();
    ~QtTcpSocketControl() override;

    void SetRemotePort(int32_t port) override;
    void SetRemoteHost(const std::string& host) override;
    int16_t State() const override;
    int32_t BytesReceived() const override;
    void Connect() override;
    void Close() override;
    std::string GetData(int32_t maxLength) override;
    void SendData(const std::string& bytes) override;
    void SetEvents(Events events) override;

    const std::string& RemoteHost() const { return host_; }
    int32_t RemotePort() const { return port_; }

  private:
    QTcpSocket socket_;
    Events events_;
    std::string host_;
    int32_t port_ = 0;
    bool failed_ = false; // the last connection ended in an error; cleared by Close
};
