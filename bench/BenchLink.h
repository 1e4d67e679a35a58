// The printer link opened over TCP to a loopback listener whose far end a Sink reads, for the
// benchmarks that send through the link (they link brevik_app).
#pragma once

#include "app/core/TimeModule.h"
#include "app/link/ClassComm.h"
#include "app/link/ClassGeneralComm.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/QtTcpSocketControl.h"
#include "bench/BenchSupport.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

namespace benchsupport {

// Lets the program's event loop run until the sink has everything.
inline void WaitFor(const Sink& sink, std::size_t expected) {
    while (sink.total() < expected)
        TimeModule::Yield();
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
        WaitFor(sink, expected);
    }
    ::close(client);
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
