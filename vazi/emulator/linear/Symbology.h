// The pipeline every symbology of the 1-D layer follows: validate the text, preprocess it into
// the symbol's data (check characters, start and stop, shifts), encode the data into bars, and
// hand out the check characters a human-readable line shows. A factory picks the class by kit
// code.
#pragma once

#include "vazi/emulator/linear/BarPattern.h"

#include <memory>
#include <string>
#include <string_view>

namespace vazi::emu::linear {

// What one successful run leaves: the bars and the check characters (0 when none is reported).
struct SymbolResult {
    BarPattern pattern;
    char check = 0;
    char secondCheck = 0;
};

class LinearSymbology {
  public:
    virtual ~LinearSymbology() = default;

    virtual WidthRule Rule() const { return WidthRule::Modules; }

    // addCheck: the caller asks for the symbology's check character(s); they are reported only
    // then. False when the text cannot be encoded.
    bool Make(std::string_view text, bool addCheck, SymbolResult& out) const;

  protected:
    // The symbol's data after preprocessing, with the check characters it computed.
    struct Prepared {
        std::string data;
        char check = 0;
        char secondCheck = 0;
        bool ok = true;
    };

    virtual bool Validate(std::string_view text) const = 0;
    virtual Prepared Preprocess(std::string_view text, bool addCheck) const = 0;
    virtual bool Encode(const std::string& data, BarPattern& out) const = 0;
};

// The class for a kit code, or null for a code without a symbology.
std::unique_ptr<LinearSymbology> MakeSymbology(int kitCode, int upcENumberSystem);

// Symbologies by family (one source file each).
std::unique_ptr<LinearSymbology> MakeUpcA();
std::unique_ptr<LinearSymbology> MakeUpcE(int numberSystem);
std::unique_ptr<LinearSymbology> MakeEan13();
std::unique_ptr<LinearSymbology> MakeEan8();
std::unique_ptr<LinearSymbology> MakeCode39();
std::unique_ptr<LinearSymbology> MakeCode39FullAscii();
std::unique_ptr<LinearSymbology> MakeHibc();
std::unique_ptr<LinearSymbology> MakeInterleaved2of5();
std::unique_ptr<LinearSymbology> MakeCodabar();
std::unique_ptr<LinearSymbology> MakeMsi();
std::unique_ptr<LinearSymbology> MakeCode93();
std::unique_ptr<LinearSymbology> MakeCode93FullAscii();
std::unique_ptr<LinearSymbology> MakeCode128();
std::unique_ptr<LinearSymbology> MakeUccEan128();

// Shared helpers.
bool AllDigits(std::string_view text);
// The mod-10 check digit of the EAN/UPC family: weight 3 on the rightmost digit, then 1, 3, ...
char Mod10Weighted31(std::string_view digits);

} // namespace vazi::emu::linear
