// The calls the barcode fields make: argument checks, then the symbology the kit code names.
#include "vazi/emulator/linear/BarcodeKit.h"

#include "vazi/emulator/linear/Symbology.h"

#include <array>
#include <cstring>

namespace vazi::emu {
namespace {

constexpr std::size_t kMaxText = 50;
constexpr int kSlots = 15;
constexpr std::int64_t kMaxLength = 0x7FFF;

struct Slot {
    int a = 0, b = 0, c = 0;
};
std::array<Slot, kSlots> g_slots;

bool TextFits(const char* text) {
    return text && strnlen(text, kMaxText + 1) <= kMaxText;
}

// The refusals both calls share, in the order they are checked; 0 when the arguments pass.
int CheckArguments(int kitCode, const char* text, const char* supplementary, int slot, int c, int d, int e,
                   int f) {
    if (kitCode < 1 || kitCode > 15) return -2;
    if (!TextFits(text)) return -3;
    if (!TextFits(supplementary)) return -4;
    if (slot < 0 || slot >= kSlots) return -5;
    if (c < 0 || c > 250) return -6;
    if (d < 1 || d > 20) return -7;
    if (e < 0 || e > 2) return -8;
    if (f < 1 || f > 5) return -9;
    return 0;
}

// A symbol made from the text, with its width at the current settings.
struct Made {
    linear::SymbolResult result;
    linear::WidthRule rule = linear::WidthRule::Modules;
    std::int64_t dots = 0;
};

// Makes the symbol; 0 or a refusal. The check characters are cleared first and left only by a
// call that succeeds.
int MakeSymbol(int kitCode, const char* text, int e, Made& made) {
    BarcodeKitState& state = BarcodeKit();
    state.checkDigit = 0;
    state.secondCheckDigit = 0;
    const auto symbology = linear::MakeSymbology(kitCode, state.upcENumberSystem);
    if (!symbology || !symbology->Make(text, e != 0, made.result)) return -10;
    made.rule = symbology->Rule();
    made.dots = linear::PatternDots(made.result.pattern, made.rule, state.moduleDots, state.wideSelector);
    if (made.dots < 0) return -10;
    if ((made.dots + 7) / 8 > kMaxLength) return -11;
    return 0;
}

void LeaveCheckCharacters(const Made& made) {
    BarcodeKit().checkDigit = made.result.check;
    BarcodeKit().secondCheckDigit = made.result.secondCheck;
}

} // namespace

BarcodeKitState& BarcodeKit() {
    static BarcodeKitState state;
    return state;
}

void BarcodeKitSetSlot(int slot, int a, int b, int c) {
    if (slot >= 0 && slot < kSlots) g_slots[static_cast<std::size_t>(slot)] = Slot{a, b, c};
}

int BarcodeMeasure(int kitCode, const char* text, const char* supplementary, int slot, int c, int d, int e,
                   int f) {
    if (const int refusal = CheckArguments(kitCode, text, supplementary, slot, c, d, e, f)) return refusal;
    Made made;
    if (const int refusal = MakeSymbol(kitCode, text, e, made)) return refusal;
    LeaveCheckCharacters(made);
    return static_cast<int>(made.dots);
}

int BarcodeRender(std::uint8_t* row, std::size_t rowBytes, int kitCode, const char* text,
                  const char* supplementary, int slot, int c, int d, int e, int f) {
    if (!row) return -1;
    if (const int refusal = CheckArguments(kitCode, text, supplementary, slot, c, d, e, f)) return refusal;
    Made made;
    if (const int refusal = MakeSymbol(kitCode, text, e, made)) return refusal;
    const BarcodeKitState& state = BarcodeKit();
    const std::int64_t bytes = linear::WritePattern(made.result.pattern, made.rule, state.moduleDots,
                                                    state.wideSelector, row, rowBytes);
    if (bytes < 0) return -10;
    LeaveCheckCharacters(made);
    return static_cast<int>(bytes);
}

} // namespace vazi::emu
