// The command buffer of the emulated printer: bytes from the receive buffer are assembled
// into command lines (or handed on raw while a payload is under way) and interpreted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vazi::emu {

constexpr std::size_t kCommandBufferSize = 1550;
constexpr std::size_t kMaxCommandLine = 281;

// Moves what the receive buffer holds into the command buffer and runs the interpreter
// until it consumes nothing more.
void ProcessReceivedBytes();
// The same from a caller's block; while its data are held, ProcessReceivedBytes does
// nothing. Length 0 only ends that.
void ProcessCommandBytes(const std::uint8_t* data, std::size_t length);
// Empties the command buffer and aborts whatever download is half received.
void ResetCommandBuffer();
// The buffer back to its start state without touching any file (start of a preview).
void CommandBufferClear();
// One step of the line splitter over the held bytes: the bytes consumed (0: wait for more).
std::size_t CommandLineStep();
// Bytes held.
std::size_t CommandBufferFill();

} // namespace vazi::emu
