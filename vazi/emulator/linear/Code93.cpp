// Code 93 and its full ASCII form. Its two check characters (C and K, mod 47) belong to the
// symbol and are always encoded; they are reported when asked for. The four shift characters
// are reported as 'a' to 'd' ("($)", "(%)", "(/)", "(+)").
#include "vazi/emulator/linear/Symbology.h"

#include <array>
#include <vector>

namespace vazi::emu::linear {
namespace {

// The 43 data characters, then the shifts ($) (%) (/) (+) as 'a' to 'd'.
constexpr std::string_view kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%abcd";

constexpr std::array<std::string_view, 47> kPatterns = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};
constexpr std::string_view kStartStop = "111141";

// Bytes 0 to 127 in data characters; characters of the set stand for themselves.
constexpr std::array<std::string_view, 128> kFullAscii = {
    "bU", "aA", "aB", "aC", "aD", "aE", "aF", "aG", "aH", "aI", "aJ", "aK", "aL", "aM", "aN", "aO",
    "aP", "aQ", "aR", "aS", "aT", "aU", "aV", "aW", "aX", "aY", "aZ", "bA", "bB", "bC", "bD", "bE",
    " ",  "cA", "cB", "cC", "$",  "%",  "cF", "cG", "cH", "cI", "cJ", "+",  "cL", "-",  ".",  "/",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "cZ", "bF", "bG", "bH", "bI", "bJ",
    "bV", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "bK", "bL", "bM", "bN", "bO",
    "bW", "dA", "dB", "dC", "dD", "dE", "dF", "dG", "dH", "dI", "dJ", "dK", "dL", "dM", "dN", "dO",
    "dP", "dQ", "dR", "dS", "dT", "dU", "dV", "dW", "dX", "dY", "dZ", "bP", "bQ", "bR", "bS", "bT"};

char WeightedMod47(std::string_view data, std::size_t maxWeight) {
    std::size_t sum = 0;
    std::size_t weight = 1;
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        sum += weight * kChars.find(*it);
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return kChars[sum % 47];
}

class Code93 : public LinearSymbology {
  protected:
    bool Validate(std::string_view text) const override {
        for (const char c : text)
            if (kChars.substr(0, 43).find(c) == std::string_view::npos) return false;
        return true;
    }

    Prepared Preprocess(std::string_view text, bool) const override {
        Prepared p;
        p.data = std::string(text);
        p.check = WeightedMod47(p.data, 20);
        p.data += p.check;
        p.secondCheck = WeightedMod47(p.data, 15);
        p.data += p.secondCheck;
        return p;
    }

    bool Encode(const std::string& data, BarPattern& out) const override {
        out.Add(kStartStop);
        for (const char c : data)
            out.Add(kPatterns[kChars.find(c)]);
        out.Add(kStartStop);
        out.Add("1");
        return true;
    }
};

class Code93FullAscii : public Code93 {
  protected:
    bool Validate(std::string_view text) const override {
        for (const char c : text)
            if (static_cast<unsigned char>(c) > 127) return false;
        return true;
    }

    Prepared Preprocess(std::string_view text, bool addCheck) const override {
        std::string data;
        for (const char c : text)
            data += kFullAscii[static_cast<unsigned char>(c)];
        return Code93::Preprocess(data, addCheck);
    }
};

} // namespace

std::unique_ptr<LinearSymbology> MakeCode93() {
    return std::make_unique<Code93>();
}
std::unique_ptr<LinearSymbology> MakeCode93FullAscii() {
    return std::make_unique<Code93FullAscii>();
}

} // namespace vazi::emu::linear
