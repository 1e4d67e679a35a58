// Previewing a typical format (a text, an EAN-13, a Code 39, a QR Code, a Data Matrix, a PDF417
// and an embedded graphic) through the emulated printer, against a plain read of the same
// file, against libzint drawing the same five symbols into memory, and against the reference: libzint
// drawing them plus writing the page as a 1-bit 1280 x 2000 bitmap file. All are timed in the
// same run; the counters "ratio_read", "ratio_zint" and "ratio_reference" are preview time over
// read time, over libzint's time and over the reference's. The reference page and the
// preview's bitmap go to the same folder, in memory where the machine has tmpfs (the result's
// label says where).
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include "bench/BenchSupport.h"
#include "bench/PageBitmap.h"

#include <benchmark/benchmark.h>
#include <zint.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using benchsupport::CommandLine;
using benchsupport::ProgramFolder;
using benchsupport::ReadBytes;

using namespace std::string_literals;

const std::string kEan = "590123412345";
const std::string kCode39 = "ABC123";
const std::string kQr = "https://example.com/lot/4711?best-before=2027-12-18";
const std::string kMatrix = "LOT4711 BB181227";
const std::string kPdf = "Lot 4711, best before 18.12.2027, line 3, shift B, 0123456789012345";

std::string makeFormat() {
    const std::string path = ProgramFolder() + "/TVL.TMP";
    std::string payload;
    for (int r = 0; r < 64; ++r) {
        payload += "\x00\x08"s;
        for (int b = 0; b < 8; ++b)
            payload += static_cast<char>((r * 7 + b * 13) & 0xFF);
    }
    std::string text = CommandLine("FTYPICAL");
    // Text: font, x, y, points, turn, 00, text.
    text += CommandLine("TBENCH     0040004024000Lot 4711 best before 18.12.2027");
    // Linear: type, x, y, height, turn, module, ratio, human-readable, check digit, 0, text.
    text += CommandLine("B01004001500080020000" + kEan);
    text += CommandLine("B05040001500080021010" + kCode39);
    // QR Code: type, x, y, module, level, 00, turn, 0, mode, 0, text.
    text += CommandLine("B22004004000004M0000b0" + kQr);
    // Data Matrix: type, x, y, format, level, turn, option, automatic size, 00, 00, kit, module.
    text += CommandLine("B200500040013300100000106" + kMatrix);
    // PDF417: type, x, y, level, turn, 00, row height, module, columns, rows, text.
    text += CommandLine("B21004008000200006020000" + kPdf);
    text += CommandLine("VLOGO      006400640" + std::to_string(1000000 + payload.size()).substr(1)) +
            "\x1b" + payload;
    text += CommandLine("WLOGO      0900080010");
    text += CommandLine("K");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The five symbols drawn by libzint into its memory bitmap at two pixels a module.
bool zintSymbols() {
    struct Symbol {
        int kind;
        const std::string* data;
    };
    const Symbol symbols[] = {{BARCODE_EANX, &kEan},
                              {BARCODE_CODE39, &kCode39},
                              {BARCODE_QRCODE, &kQr},
                              {BARCODE_DATAMATRIX, &kMatrix},
                              {BARCODE_PDF417, &kPdf}};
    for (const Symbol& s : symbols) {
        const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
        if (!symbol) return false;
        symbol->symbology = s.kind;
        symbol->scale = 1.0f;
        const auto* bytes = reinterpret_cast<const unsigned char*>(s.data->data());
        if (ZBarcode_Encode_and_Buffer(symbol.get(), bytes, static_cast<int>(s.data->size()), 0) >=
            ZINT_ERROR)
            return false;
        benchmark::DoNotOptimize(symbol->bitmap);
    }
    return true;
}

void TypicalFormatPreview(benchmark::State& state) {
    static const std::string format = makeFormat();
    benchsupport::PageFolder& pages = benchsupport::ProgramPageFolder();
    state.SetLabel(pages.describe());
    std::array<std::int16_t, 6> o{};
    const vazi::emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
    // The page the preview draws, kept before the emulated printer lets it go.
    vazi::emu::PrinterEmuStart();
    vazi::emu::GetPreviewFromFormat(format.c_str(), pages.next("TVL.TMP.Bmp").c_str(), 0, out);
    const benchsupport::PageWords page = benchsupport::CopyOfCanvas();
    vazi::emu::PrinterEmuStop();
    using clock = std::chrono::steady_clock;
    clock::duration read{}, preview{}, zint{}, written{};
    for (auto _ : state) {
        const std::string bitmap = pages.next("TVL.TMP.Bmp");
        const std::string reference = pages.next("PAGE.Bmp");
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(ReadBytes(format));
        const auto t1 = clock::now();
        if (vazi::emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1, out) != 1000) {
            state.SkipWithError("the preview failed");
            break;
        }
        const auto t2 = clock::now();
        if (!zintSymbols()) {
            state.SkipWithError("libzint refused a symbol");
            break;
        }
        const auto t3 = clock::now();
        if (!benchsupport::WritePageBitmap(reference, page)) {
            state.SkipWithError("the page bitmap was not written");
            break;
        }
        const auto t4 = clock::now();
        read += t1 - t0;
        preview += t2 - t1;
        zint += t3 - t2;
        written += t4 - t3;
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["read_us"] = std::chrono::duration<double, std::micro>(read).count() / n;
    state.counters["preview_us"] = std::chrono::duration<double, std::micro>(preview).count() / n;
    state.counters["zint_us"] = std::chrono::duration<double, std::micro>(zint).count() / n;
    state.counters["bmp_us"] = std::chrono::duration<double, std::micro>(written).count() / n;
    if (read.count() > 0)
        state.counters["ratio_read"] =
            static_cast<double>(preview.count()) / static_cast<double>(read.count());
    if (zint.count() > 0)
        state.counters["ratio_zint"] =
            static_cast<double>(preview.count()) / static_cast<double>(zint.count());
    if (zint.count() + written.count() > 0)
        state.counters["ratio_reference"] =
            static_cast<double>(preview.count()) / static_cast<double>(zint.count() + written.count());
}
BENCHMARK(TypicalFormatPreview)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
