// Printer replies for the parser tests, built from their parts so that each control byte shows.
#pragma once

#include <string>
#include <vector>

namespace replies {

inline const std::string SOH = "\x01";
inline const std::string STX = "\x02";
inline const std::string ETX = "\x03";
inline const std::string EOT = "\x04";
inline const std::string ESC = "\x1b";

inline std::string items(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& i : list)
        out += ETX + i + EOT;
    return out;
}

// ESC "Z", the header, each field framed SOH ... STX, then "OK" LF.
inline std::string groupInformation(const std::string& header, const std::vector<std::string>& fields) {
    std::string out = ESC + "Z" + header;
    for (const auto& f : fields)
        out += SOH + f + STX;
    return out + "OK\n";
}

// A complete reply of a healthy printer: model, version, ribbon left / total / warning, prints
// per minute, memory total / left, total prints, status, errors, format, variables.
inline std::vector<std::string> healthyFields() {
    return {"TX-200",
            "5.12",
            "120",
            "300",
            "20",
            "45",
            "65536",
            "1024",
            "123456",
            "S0,Ready",
            "",
            "FORMAT1",
            items({"v1", "SPEED", "150", "", "LANG", "2"})};
}

} // namespace replies
