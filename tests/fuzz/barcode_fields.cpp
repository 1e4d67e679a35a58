// Any bytes as the B records of a stored format (each input line becomes one record after its
// letter): the linear, Data Matrix, PDF417 and QR Code fields never crash, the pool keeps its 20
// and every field's segments form a chain to its last.
#include "support/FuzzSupport.h"
#include "vazi/emulator/fields/BarcodeField.h"
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/HostLink.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include <string>

namespace emu = vazi::emu;

namespace {

void send(const std::string& bytes) {
    std::size_t position = 0;
    emu::EmulatedPrinterFeed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), position,
                             true);
}

std::string command(const std::string& body) {
    return "\x1b"
           "0" +
           body + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emu::PrinterEmuStart();
    std::string format = command("FFUZZ") + command("ELOT 0L-17");
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= input.size();) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        format += command("B" + input.substr(at, end - at));
        at = end + 1;
    }
    send(format + command("K"));
    emu::RenderFormatFile(emu::PadName("FUZZ"), 0, 0);
    FUZZ_CHECK(emu::BarcodeFieldCount() >= 0 && emu::BarcodeFieldCount() <= emu::kBarcodeFieldPoolSize);
    for (int i = 0; i < emu::BarcodeFieldCount(); ++i) {
        const emu::BarcodeFieldRecord& r = emu::BarcodeFieldAt(i);
        if (!r.lastSegment) continue;
        int steps = 0;
        const emu::TextSegment* s = r.firstSegment;
        while (s && s != r.lastSegment && ++steps <= emu::kTextSegmentPoolSize)
            s = s->next;
        FUZZ_CHECK(s == r.lastSegment);
    }
    emu::BarcodeRedraw(0);
    emu::PrinterEmuStop();
    return 0;
}
