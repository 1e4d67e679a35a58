// Feeds a format file to the emulated printer the way a host would send it, then has the
// format drawn. The file is walked twice: pass 0 only looks (the first text record, payload
// sizes), pass 1 feeds; between them the preview's own TrueType font is downloaded when the
// format has text, and pass 1 rewrites every text record to use it.
#pragma once

#include "vazi/emulator/interp/RenderDriver.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vazi::emu {

// 1 when the format was fed (also when the file cannot be opened: nothing is then drawn), 0
// on failure with the reason in LastPreviewError (1063 not a format, 1060 no preview font).
int PreviewLoadFormat(const char* formatPath);
// Clears the selected format name, the Canvas and the font slots.
void PreviewReset();
int PreviewFeedFormatFile(const char* formatPath, int pass);

int FormatBeginsWithCommand(const std::string& text, std::size_t length);
std::size_t ReadCommandLine(const std::string& text, std::size_t& position, std::size_t total);
// Index of the command letter (see the command frame); 0 when the text holds no ESC.
std::size_t CommandLetterIndex(const std::string& text, std::size_t n);
std::size_t CommandLetterIndexOf(const char* bytes, std::size_t length);
std::size_t CommandLetterIndexRaw(const std::uint8_t* bytes, std::size_t length);
std::int32_t PayloadSizeAfterH(const std::string& line, std::size_t n);
std::int32_t PayloadSizeAtLineEnd(const std::string& line, std::size_t n);
std::string PreviewFormatName(const std::string& line, std::size_t n);
std::string TextAfterMarker(const std::string& text, const std::string& marker);

// The first text record of the format and whether one is held.
struct PreviewFontSlots {
    TextRecord record;
    int count = 0;
};
extern PreviewFontSlots TheFontSlots;
void PreviewFontSlotsReset();
void PreviewFontSlotsRecord(const std::string& line, std::size_t n);
void PreviewFontSlotsSetName(const std::string& name);
bool PreviewRecordFontName(const std::string& line, std::size_t n, TextRecord& record);
std::string PreviewRebuildFontCommand(const std::string& line, std::size_t n, const TextRecord& record);

// Downloads the library's preview font as printer font "ARIAL"; 1 or 0.
int DownloadBuiltInFont();
int DownloadBuiltInFontOk();
// The file-based alternative to the built-in font.
int DownloadTrueTypeFile(const std::string& fontName, const std::string& filePath);
std::string TrueTypeFilePath(const std::string& name, const std::string& subFolder,
                             const std::string& folder);
std::string TrueTypeFilePathIn(const std::string& name, const std::string& subFolder);
int FindTrueTypeFile(std::string& name, std::string& path);

} // namespace vazi::emu
