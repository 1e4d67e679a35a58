#include "vazi/emulator/preview/HostLink.h"

#include "vazi/emulator/interp/CommandBuffer.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/PrinterError.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vazi::emu {

namespace {

std::array<std::uint8_t, kReceiveBufferSize> receiveData{};
std::size_t receiveFill = 0;

} // namespace

std::size_t EmulatedPrinterReceivePut(const std::uint8_t* bytes, std::size_t length) {
    if (!bytes) return 0;
    const std::size_t n = std::min(length, kReceiveBufferSize - receiveFill);
    std::memcpy(receiveData.data() + receiveFill, bytes, n);
    receiveFill += n;
    return n;
}

std::size_t EmulatedPrinterReceiveGet(std::uint8_t* target, std::size_t length) {
    if (receiveFill == 0 || !target) return 0;
    const std::size_t n = std::min(receiveFill, length);
    std::memcpy(target, receiveData.data(), n);
    std::memmove(receiveData.data(), receiveData.data() + n, receiveFill - n);
    receiveFill -= n;
    return n;
}

std::size_t EmulatedPrinterReceiveCount() {
    return receiveFill;
}

void EmulatedPrinterReceiveReset() {
    receiveFill = 0;
}

std::size_t EmulatedPrinterFeed(const std::uint8_t* block, std::size_t count, std::size_t& position,
                                bool feed) {
    if (count == 0) return position;
    const std::size_t end = position + count;
    while (position < end) {
        std::size_t piece = std::min(end - position, kReceiveBufferSize);
        if (feed) {
            piece = EmulatedPrinterReceivePut(block + position, piece);
            if (piece == 0) {
                // Nothing was taken: the printer does not consume. Give the download up and
                // start the link afresh instead of offering the same piece for ever.
                SetPrinterError(kErrorDownloadAborted);
                ResetCommandBuffer();
                EmulatedPrinterReceiveReset();
                position = end;
                break;
            }
            ProcessReceivedBytes();
        }
        position += piece;
    }
    return position;
}

} // namespace vazi::emu
