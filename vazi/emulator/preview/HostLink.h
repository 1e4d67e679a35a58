// The host side of the emulated printer's link: a 400-byte receive buffer that the preview
// fills, and the feed that moves a block of any length through it piece by piece, running
// the emulated printer after every piece.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vazi::emu {

constexpr std::size_t kReceiveBufferSize = 400;

// Appends at most the free room; the bytes taken (0 when full).
std::size_t EmulatedPrinterReceivePut(const std::uint8_t* bytes, std::size_t length);
// Takes up to length bytes from the front; the rest moves to the front.
std::size_t EmulatedPrinterReceiveGet(std::uint8_t* target, std::size_t length);
// Bytes waiting in the receive buffer.
std::size_t EmulatedPrinterReceiveCount();
// Empties the receive buffer.
void EmulatedPrinterReceiveReset();

// Moves count bytes from block[position] through the receive buffer (feed set) or only moves
// the position past them (feed clear). A piece the buffer refuses ends the block: the
// download under way is aborted with printer error 1060 and the link starts afresh, so a
// feed can never repeat for ever.
// The position reached.
std::size_t EmulatedPrinterFeed(const std::uint8_t* block, std::size_t count, std::size_t& position,
                                bool feed);

} // namespace vazi::emu
