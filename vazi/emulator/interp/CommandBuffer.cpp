/*
 * Collects received bytes in one fixed buffer and cuts them into pieces for
 * ExecutePrinterCommands: a line ended by LF or CR, or raw payload bytes. The value returned for a
 * line says how many payload bytes follow it, and passThrough counts these down before lines are
 * looked for again. Bytes come from the receive buffer or from a caller's block; the block holds
 * off the receive buffer until a call with length 0, a clear or a reset.
 */
#include "vazi/emulator/interp/CommandBuffer.h"

#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/HostLink.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vazi::emu {

namespace {

std::array<std::uint8_t, kCommandBufferSize> data{};
std::size_t fill = 0;
std::int32_t passThrough = 0;
bool directFeed = false;

void consume(std::size_t n) {
    // The regions overlap, so memmove is required; n must not exceed fill, or the unsigned
    // subtraction wraps.
    std::memmove(data.data(), data.data() + n, fill - n);
    fill -= n;
}

void runSteps() {
    while (std::size_t n = CommandLineStep())
        consume(n);
}

} // namespace

std::size_t CommandBufferFill() {
    return fill;
}

void ProcessReceivedBytes() {
    if (directFeed) return;
    if (fill >= kCommandBufferSize) {
        DebugText("OUTLINE err");
        return;
    }
    const std::size_t taken = EmulatedPrinterReceiveGet(data.data() + fill, kCommandBufferSize - fill);
    fill += taken;
    if (taken > 0) runSteps();
}

void ProcessCommandBytes(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0 || !bytes) {
        directFeed = false;
        return;
    }
    directFeed = true;
    const std::size_t n = std::min(length, kCommandBufferSize - fill);
    std::memcpy(data.data() + fill, bytes, n);
    fill += n;
    if (n > 0) runSteps();
}

void CommandBufferClear() {
    fill = 0;
    passThrough = 0;
    directFeed = false;
}

void ResetCommandBuffer() {
    fill = 0;
    passThrough = 0;
    directFeed = false;
    AbortDownload();
    CommandBufferResetHook();
}

std::size_t CommandLineStep() {
    if (fill == 0) return 0;
    if (passThrough > 0) {
        const std::size_t n = std::min(fill, static_cast<std::size_t>(passThrough));
        ExecutePrinterCommands(data.data(), n);
        // The count kept here governs; what the interpreter returns for a payload piece is not
        // used.
        passThrough -= static_cast<std::int32_t>(n);
        return n;
    }
    const std::size_t limit = std::min(fill, kMaxCommandLine);
    for (std::size_t i = 0; i < limit; ++i) {
        if (data[i] == '\n') {
            passThrough = ExecutePrinterCommands(data.data(), i + 1);
            return i + 1;
        }
        if (data[i] == '\r') {
            // A CR with nothing behind it yet waits: the LF of its pair may be on the way.
            if (i + 1 >= fill) return 0;
            data[i] = '\n';
            passThrough = ExecutePrinterCommands(data.data(), i + 1);
            return i + 2;
        }
    }
    if (fill < kMaxCommandLine) return 0;
    // 281 bytes without a line end cannot become a line: they are dropped whole, so the buffer can
    // go on filling.
    SetPrinterError(kErrorLineTooLong);
    return kMaxCommandLine;
}

} // namespace vazi::emu
