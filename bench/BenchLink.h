// The printer link opened over TCP to a loopback listener whose far end a Sink reads, and the two
// baselines a TCP/IP send is held against (a plain socket write, and the block-by-block road of
// a file send without the link layer), for the benchmarks that send through the link (they link
// brevik_app).
#pragma once

#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/QtTcpSocketControl.h"
#include "app/settings/ClassComm.h"
#include "app/settings/ClassGeneralComm.h"
#include "bench/BenchSupport.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

namespace benchsupport {

// Lets the program's event loop run until the sink has everything (the link's last bytes may
// still wait in its socket for the loop to write them).
inline void WaitFor(const Sink& sink, std::size_t expected) {
    while (sink.total() < expected)
        TimeModule::Yield();
}

// Waits for the sink alone, without the program's event loop and without sleeping: a baseline
// must not pay for waits that the work it is held against does not make.
inline void WaitPlain(const Sink& sink, std::size_t expected) {
    while (sink.total() < expected)
        std::this_thread::yield();
}

// The baseline: bytes written straight to a loopback socket each iteration, until the far end
// has them all.
inline void PlainSocketWrite(benchmark::State& state, const std::string& bytes) {
    Loopback loop;
    const int client = loop.connectClient();
    Sink sink(loop.acceptOne());
    std::size_t expected = 0;
    for (auto _ : state) {
        SendAll(client, bytes);
        expected += bytes.size();
        WaitPlain(sink, expected);
    }
    ::close(client);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The second baseline, the road of a file send without the link layer: the program's kind of
// socket, blocks of 128 bytes, each written once the send-complete of the one before has come,
// the event loop run between blocks and never a sleep.
inline void RoadSocketWrite(benchmark::State& state, const std::string& bytes) {
    constexpr std::size_t kBlock = 128;
    Loopback loop;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), loop.port);
    if (!socket.waitForConnected(5000)) throw std::runtime_error("road: no connection");
    Sink sink(loop.acceptOne());
    bool complete = true;
    QObject::connect(&socket, &QTcpSocket::bytesWritten, [&](qint64) {
        if (socket.bytesToWrite() == 0) complete = true;
    });
    std::size_t expected = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
            while (!complete)
                QCoreApplication::processEvents();
            complete = false;
            const std::size_t n = std::min(kBlock, bytes.size() - at);
            if (socket.write(bytes.data() + at, static_cast<qint64>(n)) != static_cast<qint64>(n))
                throw std::runtime_error("road: write");
        }
        expected += bytes.size();
        WaitFor(sink, expected);
    }
    socket.abort();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

struct LoopbackLink {
    Loopback loop;
    QtTcpSocketControl control;
    ClassGeneralComm general;
    ClassComm link;
    std::unique_ptr<Sink> sink;

    LoopbackLink() {
        general.SetDefaultValues();
        link.SetDefaultValues();
        link.GlobTypeCommunication = ClassComm::kTypeTcpIp;
        link.cCommTcpIpPort.SetValues(loop.port, "127.0.0.1");
        CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, general, nullptr, &control);
        std::thread acceptor([&] { sink = std::make_unique<Sink>(loop.acceptOne()); });
        if (!CommAllDevices2004::OpenComm(link, &general, nullptr, nullptr, 0))
            throw std::runtime_error("open");
        acceptor.join();
    }
    ~LoopbackLink() { CommAllDevices2004::CloseComm(); }
    LoopbackLink(const LoopbackLink&) = delete;
    LoopbackLink& operator=(const LoopbackLink&) = delete;

    void WaitFor(std::size_t expected) const { benchsupport::WaitFor(*sink, expected); }
};

} // namespace benchsupport
