// The Send entries of the library: each prepares its object and hands it to the download
// dialog, in which the user picks the printer and the way of sending.
#pragma once

#include <string>

class CSettings;

namespace DownloadObjects {
void DownloadFirmware(const std::string& name, const std::string& folder);
void DownloadFormat(const std::string& name, const std::string& fullFileName);
void DownloadCustomData(const std::string& name, const std::string& fullFileName);
void DownloadFont(const std::string& name, const std::string& folder, const std::string& fullFileName);
// folder: the image's own folder.
void DownloadPrinterMemory(const std::string& name, CSettings& settings, const std::string& folder);
void DownloadGraphic(const std::string& name, const std::string& fullFileName);
// fullFileName: the image's "Esc_ZY.Req" (mechanical) or "Esc_ZX.Req" (system variables).
void DownloadMecaVariables(const std::string& fullFileName);
void DownloadSysVariables(const std::string& fullFileName);
} // namespace DownloadObjects
