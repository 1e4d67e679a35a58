// Replies of the fake printers for the screen tests: a healthy printer that knows the object list,
// with a format, a graphic whose data holds "OK" LF and a font.
#pragma once

#include "ScreensTestSupport.h"
#include "app/link/ReplyFixtures.h"

#include <string>
#include <vector>

namespace screentest {

inline std::string GroupReply() {
    return replies::groupInformation("91", replies::healthyFields());
}
inline std::string ObjectList(const std::vector<std::string>& lines) {
    std::string reply;
    for (const auto& line : lines)
        reply += line + "\n";
    return reply + "OK\n";
}
inline std::string FormatReply(const std::string& name) {
    return "\x1B"
           "0F" +
           name + "\r\n\x1B" + "0T1,hello\r\nOK\n";
}
inline std::string GraphicData() {
    static const char data[] = "\x01\x02OK\n\xFF\x00\x7F tail";
    return std::string(data, sizeof data - 1);
}
inline std::string GraphicReply(const std::string& name) {
    return fakeprinter::GraphicUploadReply(name, GraphicData());
}
inline std::string FontReply(const std::string& name) {
    static const char data[] = "glyphsOK\n\x00more";
    return fakeprinter::FontUploadReply(name, 12, std::string(data, sizeof data - 1));
}
inline const std::string kSystemVariables = "\x1B"
                                            "0XSYSSPEED 150\n\x1B"
                                            "0XSYSLANG 2\nOK\n";
inline const std::string kMechanicalVariables = "\x1B"
                                                "0XPOFFSET 12\nOK\n";
inline const std::string kHealthyList = ObjectList({"LABEL4", "Logo6", "Arial.ttf3"});

// Every request of a healthy printer answered; `list` is its object list reply.
inline void ScriptHealthy(FakePrinter& printer, const std::string& list = kHealthyList) {
    printer.On(Command("Z9"), Answer::Bytes(GroupReply()));
    printer.On(Command("ZH"), Answer::Bytes(list));
    printer.On(Command("ZF" + Padded("LABEL")), Answer::Bytes(FormatReply("LABEL")));
    printer.On(Command("ZVLogo"), Answer::Bytes(GraphicReply("Logo")));
    printer.On(Command("ZAArial.ttf"), Answer::Bytes(FontReply("Arial.ttf")));
    printer.On(Command("ZX"), Answer::Bytes(kSystemVariables));
    printer.On(Command("ZY"), Answer::Bytes(kMechanicalVariables));
}

inline const std::vector<std::string> kHealthyTranscript = {
    "Z9", "ZH", "ZF" + Padded("LABEL"), "ZVLogo", "ZAArial.ttf", "ZX", "ZY"};

} // namespace screentest
