#include "app/link/QtTcpSocketControl.h"

#include "app/link/CommTcpIp2005.h"

#include <QString>

#include <stdexcept>

#include <sys/socket.h>

QtTcpSocketControl::QtTcpSocketControl() {
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        if (events_.dataArrival) events_.dataArrival(BytesReceived());
    });
    connect(&socket_, &QTcpSocket::bytesWritten, this, [this](qint64) {
        if (socket_.bytesToWrite() == 0 && events_.sendComplete) events_.sendComplete();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) { failed_ = true; });
}

QtTcpSocketControl::~QtTcpSocketControl() {
    // The transport must not reach a control that is gone.
    CommTcpIp2005::ForgetControl(this);
}

void QtTcpSocketControl::SetRemotePort(int32_t port) {
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        throw std::runtime_error("the socket is in use");
    port_ = port;
}

void QtTcpSocketControl::SetRemoteHost(const std::string& host) {
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        throw std::runtime_error("the socket is in use");
    host_ = host;
}

int16_t QtTcpSocketControl::State() const {
    switch (socket_.state()) {
    case QAbstractSocket::UnconnectedState:
        return failed_ ? kStateError : kStateClosed;
    case QAbstractSocket::HostLookupState:
        return kStateResolvingHost;
    case QAbstractSocket::ConnectingState:
        return kStateConnecting;
    case QAbstractSocket::ConnectedState:
        return failed_ ? kStateError : kStateConnected;
    case QAbstractSocket::BoundState:
        return kStateOpen;
    case QAbstractSocket::ListeningState:
        return kStateListening;
    case QAbstractSocket::ClosingState:
        return kStateClosing;
    }
    return kStateError;
}

int32_t QtTcpSocketControl::BytesReceived() const {
    return static_cast<int32_t>(std::min<qint64>(socket_.bytesAvailable(), INT32_MAX));
}

void QtTcpSocketControl::Connect() {
    failed_ = false;
    socket_.connectToHost(QString::fromStdString(host_), static_cast<quint16>(port_));
}

void QtTcpSocketControl::Close() {
    // Bytes already handed over go out before the end; the connection does not wait for them.
    // Whatever the printer sent and nobody collected is read away first: closing a socket with
    // unread input makes the system reset the connection, which can throw away the last command
    // still on its way to the printer.
    socket_.flush();
    socket_.readAll();
    if (const auto fd = socket_.socketDescriptor(); fd != -1) {
        char scrap[4096];
        while (::recv(static_cast<int>(fd), scrap, sizeof scrap, MSG_DONTWAIT) > 0) {
        }
    }
    socket_.abort();
    failed_ = false;
}

std::string QtTcpSocketControl::GetData(int32_t maxLength) {
    const QByteArray bytes = maxLength > 0 ? socket_.read(maxLength) : socket_.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void QtTcpSocketControl::SendData(const std::string& bytes) {
    if (socket_.state() != QAbstractSocket::ConnectedState || failed_)
        throw std::runtime_error("not connected");
    if (socket_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error(socket_.errorString().toStdString());
}

void QtTcpSocketControl::SetEvents(Events events) {
    events_ = std::move(events);
}
