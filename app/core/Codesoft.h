// The link with the outside label program: its Tools-menu entry in cs.ini, the name of its
// printer driver per printer model, and the short description of a printer's port.
#pragma once

#include <cstdint>
#include <string>

namespace Codesoft {

// Registers "<menuText> ...,<title>.exe" in the first free key "2".."98" of section "tools" of
// cs.ini in the program's folder, and says so. An entry that already holds the title (any case)
// counts as registered. With every key taken nothing is written (no other program's entry is
// replaced). A missing cs.ini is reported and nothing is created.
void LinkWithLabelProgram(const std::string& menuText);

// Upper-cases the caller's model text and answers the label program's printer name for it.
std::string GetLabelProgramPrinterName(std::string& model);

std::string GetPortDescription(const std::string& linkType, int16_t serialPort, int32_t tcpPort,
                               const std::string& address);
std::string GetSerialPortDescription(int16_t serialPort);
std::string GetComPortText(int16_t serialPort);
std::string GetTcpIpPortDescription(int32_t tcpPort, const std::string& address);

} // namespace Codesoft
