// A running emulated printer for the tests of its command road, with helpers that send bytes
// as the host does.
#pragma once

#include "EmulatorTestSupport.h"

#include "vazi/emulator/interp/CommandBuffer.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/HostLink.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include <string>

namespace emutest {

// ESC, "0", the letter and fields, CR LF.
inline std::string command(const std::string& body) {
    return "\x1b"
           "0" +
           body + "\r\n";
}

// Sends bytes through the receive buffer in pieces, running the printer after each.
inline void send(const std::string& bytes) {
    std::size_t position = 0;
    vazi::emu::EmulatedPrinterFeed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                   position, true);
}

class RunningPrinter : public ::testing::Test {
  protected:
    void SetUp() override { vazi::emu::PrinterEmuStart(); }
    void TearDown() override { vazi::emu::PrinterEmuStop(); }
};

} // namespace emutest
