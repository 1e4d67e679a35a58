// Byte-exact replies of a printer, for scripting the fake printer.
#pragma once

#include <string>
#include <string_view>

namespace fakeprinter {

inline const std::string kOk = "OK\n";
inline const std::string kDone = "\x1B"
                                 "DONE";
inline const std::string kReady = "\x1B"
                                  "READY";

// A list reply: each line ended by LF, closed by the line "OK".
std::string ListReply(std::initializer_list<std::string_view> lines);

// The upload of one graphic: a 31-byte header line (ESC "0", the command letters, the name in
// characters 5-14, the number of data bytes in characters 25-29, CR LF), the data, "OK" LF.
std::string GraphicUploadReply(std::string_view name, std::string_view data);

// The upload of one font: ESC "0" "A", the name in 10 characters, the height in 2, the number of
// data bytes in 6, LF; then ESC, the data, "OK" LF.
std::string FontUploadReply(std::string_view name, int height, std::string_view data);

} // namespace fakeprinter
