#include "vazi/emulator/linear/Symbology.h"

namespace vazi::emu::linear {

bool LinearSymbology::Make(std::string_view text, bool addCheck, SymbolResult& out) const {
    if (text.empty() || !Validate(text)) return false;
    const Prepared prepared = Preprocess(text, addCheck);
    if (!prepared.ok) return false;
    BarPattern pattern;
    if (!Encode(prepared.data, pattern) || pattern.Empty()) return false;
    out.pattern = std::move(pattern);
    out.check = addCheck ? prepared.check : 0;
    out.secondCheck = addCheck ? prepared.secondCheck : 0;
    return true;
}

std::unique_ptr<LinearSymbology> MakeSymbology(int kitCode, int upcENumberSystem) {
    switch (kitCode) {
    case 1:
        return MakeUpcA();
    case 2:
        return MakeUpcE(upcENumberSystem);
    case 3:
        return MakeEan13();
    case 4:
        return MakeEan8();
    case 5:
        return MakeCode39();
    case 6:
        return MakeCode39FullAscii();
    case 7:
        return MakeInterleaved2of5();
    case 8:
        return MakeCode128();
    case 9:
        return MakeCodabar();
    case 11:
        return MakeMsi();
    case 12:
        return MakeCode93();
    case 13:
        return MakeCode93FullAscii();
    case 14:
        return MakeUccEan128();
    case 15:
        return MakeHibc();
    default:
        return nullptr;
    }
}

bool AllDigits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

char Mod10Weighted31(std::string_view digits) {
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

} // namespace vazi::emu::linear
