#include "flashutil/CommandLine.h"

namespace ladrin {

std::vector<std::string> SplitCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc && args.size() < kMaxArguments; ++i)
        args.emplace_back(argv[i]);
    return args;
}

void ApplyCommandLine(const std::vector<std::string>& args, LadrinSettings& s,
                      const std::function<void(char letter)>& badOption) {
    s.commandLineMode = !args.empty();
    auto bad = [&](char letter) {
        s.commandLineMode = false;
        if (badOption) badOption(letter);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "ISP") {
            s.ispMode = true;
            s.transferMode = kModeOsFile;
            s.commandLineMode = false;
            continue;
        }
        if (a.empty() || a[0] != '/') {
            s.transferFile = a;
            return; // a bare name ends the command line
        }
        char letter = a.size() > 1 ? a[1] : '\0';
        std::string rest = a.size() > 2 ? a.substr(2) : std::string();
        switch (letter) {
        case 'p':
        case 'f': {
            std::string* target = letter == 'p' ? &s.portName : &s.transferFile;
            if (!rest.empty())
                *target = rest;
            else if (i + 1 < args.size())
                *target = args[++i];
            break;
        }
        case 'n':
            if (rest.empty() || rest == "+")
                s.rs485 = true;
            else if (rest == "-")
                s.rs485 = false;
            else
                bad(letter);
            break;
        case 'B':
            if (rest.empty() || rest == "-")
                s.fastAllowed = false;
            else if (rest == "+")
                s.fastAllowed = true;
            else
                bad(letter);
            break;
        case 'D':
            s.debugLog = true;
            s.commandLineMode = false;
            break;
        case 'd':
            break;
        default:
            bad(letter);
        }
    }
}

} // namespace ladrin
