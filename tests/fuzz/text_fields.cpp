// Any bytes as the records of a stored format drawn with a bitmap font and two variables: the
// text, barcode and report records never crash, the pools keep their limits, every segment
// text ends within its 100 characters and every field's segments form a chain to its last.
#include "support/FuzzSupport.h"
#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/HostLink.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/Variables.h"

#include "../vazi/emulator/SoftFont.h"

#include <cstring>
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

bool chainEndsAt(const emu::TextSegment* first, const emu::TextSegment* last) {
    int steps = 0;
    for (const emu::TextSegment* s = first; s; s = s->next) {
        if (++steps > emu::kTextSegmentPoolSize) return false;
        if (s == last) return true;
    }
    return last == nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emu::PrinterEmuStart();
    send(softfont::download("SOFT", 12, softfont::boxes(7, 11, 9, "0123456789 ABCDEFabcdef:.")));
    send(command("FFUZZ") + command("ECNT 40001,1,1,0,9999") + command("ENAME 0Lot"));
    send(std::string(reinterpret_cast<const char*>(data), size));
    send(command("K"));
    emu::RenderFormatFile(emu::PadName("FUZZ"), 0, 0);
    FUZZ_CHECK(emu::TextFieldPoolCount() >= 0 && emu::TextFieldPoolCount() <= emu::kTextFieldPoolSize);
    FUZZ_CHECK(emu::TextSegmentPoolCount() >= 0 && emu::TextSegmentPoolCount() <= emu::kTextSegmentPoolSize);
    for (int i = 0; i < emu::TextSegmentPoolCount(); ++i) {
        const emu::TextSegment& s = emu::TextSegmentAt(i);
        FUZZ_CHECK(std::memchr(s.text, 0, sizeof s.text) != nullptr);
        FUZZ_CHECK(s.kind <= 1);
    }
    for (int i = 0; i < emu::TextFieldPoolCount(); ++i) {
        const emu::TextFieldRecord& f = emu::TextFieldAt(i);
        // A field ended by an error may stop short of a last segment, never outside its chain.
        if (f.last) FUZZ_CHECK(chainEndsAt(f.first, f.last));
    }
    char reply[300];
    const int n = emu::ReportReplyBuild(reply, static_cast<int>(sizeof reply));
    FUZZ_CHECK(n >= 0 && n <= static_cast<int>(sizeof reply));
    emu::PrinterEmuStop();
    return 0;
}
