// The preview's own TrueType font, downloaded into the emulated printer as "ARIAL", and the
// file-based alternative that nothing calls.
#include "vazi/commands/FileHelper.h"
#include "vazi/commands/ResourceBlob.h"
#include "vazi/commands/SingleCommands.h"
#include "vazi/commands/StringHelpers.h"
#include "vazi/emulator/interp/CommandBuffer.h"
#include "vazi/emulator/preview/FormatFeeder.h"
#include "vazi/emulator/preview/HostLink.h"

namespace vazi::emu {

namespace {

constexpr const char* kPreviewFontName = "ARIAL";

// Sends the font-load header for fontName and then every byte of the font.
int downloadFont(const std::string& fontName, const std::uint8_t* bytes, std::size_t size) {
    // The header announces the byte count, so size must be exactly the number of bytes fed after
    // it.
    const auto header =
        SingleCommands::GetDownloadAFont_ESC_DA(false, 0, fontName, 0, static_cast<std::int32_t>(size));
    if (!header) return 0;
    // The header goes in and is processed before the first font byte is fed; the name is put into
    // the font slots last, after the whole font has gone in.
    EmulatedPrinterReceivePut(reinterpret_cast<const std::uint8_t*>(header->data()), header->size());
    ProcessReceivedBytes();
    std::size_t position = 0;
    EmulatedPrinterFeed(bytes, size, position, true);
    PreviewFontSlotsSetName(fontName);
    return 1;
}

} // namespace

int DownloadBuiltInFont() {
    // The blob has to live until downloadFont returns, because the font is fed straight from its
    // bytes. A size of 0 ends the work before a header is sent.
    ResourceBlob blob(ResourceBlob::kFontType, ResourceBlob::kPreviewFontId, kPreviewFontName);
    const std::size_t size = blob.Load();
    if (size == 0) return 0;
    return downloadFont(kPreviewFontName, blob.Bytes().data(), size);
}

int DownloadBuiltInFontOk() {
    return DownloadBuiltInFont() == 1 ? 1 : 0;
}

std::string TrueTypeFilePath(const std::string& name, const std::string& subFolder,
                             const std::string& folder) {
    const std::string file = name + ".TTF";
    std::string path;
    // folder wins over subFolder, and with neither the module's own folder is used. "Arial" with
    // subFolder "TTF_SFP" gives Arial.TTF in TTF_SFP below the module's folder.
    if (!folder.empty())
        path = FileHelper_JoinPath(folder, file);
    else if (!subFolder.empty())
        path = FileHelper_JoinPath(FileHelper_JoinPath(FileHelper_GetModuleFolder(), subFolder), file);
    else
        path = FileHelper_JoinPath(FileHelper_GetModuleFolder(), file);
    FileHelper helper(path);
    // An empty string stands for a missing file; FindTrueTypeFile relies on that to go on to its
    // next candidate.
    return helper.Exists() ? path : std::string();
}

std::string TrueTypeFilePathIn(const std::string& name, const std::string& subFolder) {
    return TrueTypeFilePath(name, subFolder, "");
}

int FindTrueTypeFile(std::string& name, std::string& path) {
    static constexpr const char* kNames[] = {"Arial", "Deviva", "Trvreg"};
    // The folder is the outer loop, so all three names are tried beside the module before TTF_SFP
    // is looked at: Trvreg beside the module wins over Arial in TTF_SFP.
    for (const char* sub : {"", "TTF_SFP"}) {
        for (const char* candidate : kNames) {
            const std::string found = TrueTypeFilePathIn(candidate, sub);
            if (!found.empty()) {
                name = candidate;
                path = found;
                return 1;
            }
        }
    }
    name.clear();
    path.clear();
    return 0;
}

int DownloadTrueTypeFile(const std::string& fontName, const std::string& filePath) {
    FileHelper file(filePath);
    if (!file.Exists()) return 0;
    // Binary mode keeps the font's bytes as they are stored; the count sent in the header is the
    // length of the string read here.
    if (!file.Open(FileHelper_ModeRead | FileHelper_ModeBinary)) return 0;
    std::string bytes;
    file.ReadAll(bytes);
    file.Close();
    return downloadFont(fontName, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace vazi::emu
