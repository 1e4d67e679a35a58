// Byte helpers, network addresses and numbered-command rows shared by the tests of the command
// builders: once against the core, once through the C interface of the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace command_cases {

inline const std::string kCrLf = "\r\n";
inline const std::string kEsc = "\x1b";
inline const std::string kLong20 = "ABCDEFGHIJKLMNOPQRST";

inline std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}
inline std::string Byte(unsigned char b) {
    return std::string(1, static_cast<char>(b));
}

// A network flag and printer number, and the frame that starts every command sent to it.
struct NetworkPair {
    bool flag;
    std::uint16_t number;
    std::string frame;
    const char* label;
};

inline const std::vector<NetworkPair>& NetworkPairs() {
    static const std::vector<NetworkPair> pairs = {
        {false, 5, kEsc + "0", "flag0_5"},    {true, 0, kEsc + "0", "flag1_0"},
        {true, 7, kEsc + "07,0", "flag1_7"},  {true, 99, kEsc + "99,0", "flag1_99"},
        {true, 100, kEsc + "0", "flag1_100"}, {true, 65535, kEsc + "0", "flag1_65535"},
    };
    return pairs;
}

struct NumberedCase {
    std::uint16_t command;
    std::string parameter;
    std::string body; // the bytes after the frame
};

// Every number 1..45 of the command table, and numbers outside it (sent as one letter).
inline const std::vector<NumberedCase>& NumberedCases() {
    static const std::vector<NumberedCase> cases = {
        {1, "", "CIPROG" + kCrLf},
        {1, "ignored", "CIPROG" + kCrLf},
        {2, "", "CINEW" + kCrLf},
        {3, "", "CINIT" + kCrLf},
        {4, "", "GP" + kCrLf},
        {5, "", "ZS" + kCrLf},
        {6, "", "ZM" + kCrLf},
        {7, "", "Z" + kCrLf},
        {8, "", "DZ" + kCrLf},
        {9, "", "ZZ" + kCrLf},
        {10, "12", "Q000012" + kCrLf},
        {10, "1234567", "Q999999" + kCrLf},
        {10, "999999", "Q999999" + kCrLf},
        {10, "abc", "Q000000" + kCrLf},
        {10, "", "Q000000" + kCrLf},
        {10, "-5", "Q-000005" + kCrLf},
        {10, " 42x", "Q000042" + kCrLf},
        {10, "-99999999999", "Q-2147483648" + kCrLf},
        {11, "", "K" + kCrLf},
        {12, "", "CC" + kCrLf},
        {13, "", "ZA" + kCrLf},
        {14, "", "A"},
        {14, "ARIAL", "AARIAL" + Blanks(10)},
        {14, kLong20, "A" + kLong20.substr(0, 15)},
        {15, "", "ZF" + kCrLf},
        {16, "", Byte(0x10) + kCrLf},
        {16, "xy", Byte(0x10) + "xy" + kCrLf},
        {16, "P", Byte(0x10) + "P" + kCrLf},
        {17, "", "DV" + kCrLf},
        {17, "LOGO", "DV" + kCrLf},
        {18, "LOGO", "DVLOGO" + kCrLf},
        {18, "", "DV" + kCrLf},
        {19, "ARIAL", "DAARIAL" + kCrLf},
        {19, "", "DA" + kCrLf},
        {20, "FMT1", "DFFMT1" + kCrLf},
        {20, "FMT", "DFFMT" + kCrLf},
        {20, "", "DF" + kCrLf},
        {21, "xy", Byte(0x15) + "xy" + kCrLf},
        {21, "P", Byte(0x15) + "P" + kCrLf},
        {22, "", "ZN" + kCrLf},
        {23, "", "ZT" + kCrLf},
        {24, "", "ZI" + kCrLf},
        {25, "", Byte(0x19) + kCrLf},
        {26, "", "DZ" + kCrLf},
        {27, "", "ZQ" + kCrLf},
        {28, "", "ZF" + Blanks(15) + kCrLf},
        {28, "FMT", "ZFFMT" + Blanks(12) + kCrLf},
        {28, kLong20, "ZF" + kLong20.substr(0, 15) + kCrLf},
        {29, "", "Z9" + kCrLf},
        {30, "", "ZH" + kCrLf},
        {31, "ARIAL", "ZAARIAL" + kCrLf},
        {32, "", "ZV" + kCrLf},
        {32, "LOGO", "ZVLOGO" + kCrLf},
        {33, "abc", "Vabc"},
        {33, "", "V"},
        {34, "abc", "GVabc"},
        {35, "", ""},
        {35, "ignored", ""},
        {35, "x", ""},
        {36, "", "S" + Blanks(15) + kCrLf},
        {36, "FMT", "SFMT" + Blanks(12) + kCrLf},
        {36, kLong20, "S" + kLong20.substr(0, 15) + kCrLf},
        {37, "", "ZY" + kCrLf},
        {38, "SPEED 150", "XPSPEED 150" + kCrLf},
        {38, "", "XP" + kCrLf},
        {39, "SYSPPM 30", "XSYSSYSPPM 30" + kCrLf},
        {39, "", "XSYS" + kCrLf},
        {40, "xy", "(xy" + kCrLf},
        {40, "", "(" + kCrLf},
        {41, "", ")" + kCrLf},
        {41, "P", ")P" + kCrLf},
        {42, "LOGO,1234", "HLOGO" + Blanks(11) + "9001234" + kCrLf + kEsc},
        {42, "", "H"},
        {42, "LOGO", "H"},
        {42, ",100", "H"},
        {42, "LOGO,", "HLOGO" + Blanks(11) + "9"},
        {42, "LOGO,0", "HLOGO" + Blanks(11) + "90" + kCrLf + kEsc},
        {42, "LOGO,abc", "HLOGO" + Blanks(11) + "9abc" + kCrLf + kEsc},
        {42, "LOGO,-3", "HLOGO" + Blanks(11) + "9-3" + kCrLf + kEsc},
        {42, "LOGO, 12", "HLOGO" + Blanks(11) + "9000012" + kCrLf + kEsc},
        {42, "LOGO,1234567", "HLOGO" + Blanks(11) + "91234567" + kCrLf + kEsc},
        {42, "LOGO,99999999999", "HLOGO" + Blanks(11) + "92147483647" + kCrLf + kEsc},
        {42, "A,B,C", "HA" + Blanks(14) + "9B,C" + kCrLf + kEsc},
        {42, kLong20 + ",5", "H" + kLong20.substr(0, 15) + "9000005" + kCrLf + kEsc},
        {43, "SPEED 2,123", "ESPEED" + Blanks(5) + "A123" + Blanks(12) + kCrLf},
        {43, "ABCDEFGHIJKL,1", "EABCDEFGHIJ A1" + Blanks(14) + kCrLf},
        {43, "ABCDEFGHIJ,1", "EABCDEFGHIJ A1" + Blanks(14) + kCrLf},
        {43, "ABCDEFGHI,1", "EABCDEFGHI A1" + Blanks(14) + kCrLf},
        {43, "", "E"},
        {43, "NAME", "E"},
        {43, ",1", "E"},
        {43, "NAME,", "ENAME" + Blanks(6) + "A"},
        {43, " X,1", "E" + Blanks(10) + "A1" + Blanks(14) + kCrLf},
        {43, "N," + kLong20, "EN" + Blanks(9) + "A" + kLong20.substr(0, 15) + kCrLf},
        {44, "abc", "Y0abc"},
        {44, "", "Y0"},
        {45, "12", "GQ000012" + kCrLf},
        {45, "1234567", "GQ999999" + kCrLf},
        {45, "-5", "GQ-000005" + kCrLf},
        // Outside the table: the low byte is sent as a letter.
        {46, "", "." + kCrLf},
        {70, "xy", "Fxy" + kCrLf},
        {70, "", "F" + kCrLf},
        {70, "P", "FP" + kCrLf},
        {321, "xy", "Axy" + kCrLf},
        {321, "P", "AP" + kCrLf},
        {257, "", Byte(0x01) + kCrLf},
        {255, "", Byte(0xFF) + kCrLf},
        {65535, "p", Byte(0xFF) + "p" + kCrLf},
    };
    return cases;
}

} // namespace command_cases
