// Any bytes as a printer object file: a format (converted to its editable form and back), a
// graphic (its header line read for sending) and a font (its prepared header read). Nothing
// fails; the one-pass conversion rules give what the repeated replace-alls would; a graphic
// size is never negative and a prepared font's declared bytes are all in the file.
#include "app/core/ErrorMng.h"
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/core/TextFunctions.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/ClassFormatCommonRules.h"
#include "app/objects/ClassGraphic.h"
#include "platform/Paths.h"
#include "support/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

struct Program {
    std::string folder = fuzzsupport::scratch().file("program");
    Program() {
        fs::create_directories(folder);
        for (const char* relative : {"../../bin/libVazi_TVL.so", "../bin/libVazi_TVL.so"}) {
            const fs::path library = fs::path(platform::executableFolder()) / relative;
            std::error_code ec;
            if (fs::exists(library, ec)) {
                fs::create_symlink(fs::canonical(library), folder + "/libVazi_TVL.so", ec);
                break;
            }
        }
        Software::SetAppPath(folder);
        SetUi(std::make_unique<ScriptedUi>());
    }
};

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Program program;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    ClassFormatCommon format;
    format.Initialize_All_Format("FUZZ", "", 0);
    const bool editable = format.PrepareTextToEdit(bytes, 0);
    check(editable || format.FormatTextToEdit == bytes);
    std::string send, save;
    format.PrepareTextTo("FormatToSend", send);
    format.PrepareTextTo("FormatToSave", save);

    if (size < 4096) {
        const std::string fs0 = "\x1b"
                                "0";
        check(FormatTextRules::CollapseCrBeforeLf(bytes) == TextFunctions::ReplaceAll("\r\n", "\n", bytes));
        check(FormatTextRules::CollapseLfRuns(bytes) == TextFunctions::ReplaceAll("\n\n", "\n", bytes));
        check(FormatTextRules::DropMarkerRunsBeforeLf(bytes, fs0) == TextFunctions::ReplaceAll(fs0 + "\n", "\n", bytes));
    }

    const std::string path = fuzzsupport::writeScratchFile("OBJECT.TTF_SFP", data, size);
    ClassGraphic graphic;
    graphic.Initialize_All_Graphic("OBJECT", path);
    std::string name;
    int32_t graphicSize = -1;
    int16_t offset = 0;
    if (graphic.GetInfoInBinaryFile(name, graphicSize, offset)) check(graphicSize >= 0 && offset == 29);

    ClassFont font;
    font.Initialize_All_Font("OBJECT.TTF_SFP", "", path, 0);
    const ClassFont::PreparedHeader header = font.ReadPreparedHeader();
    if (header.outcome == ClassFont::PreparedHeader::Outcome::Ready)
        check(header.dataLength >= 0 &&
              static_cast<std::size_t>(header.firstLineLength) + 1 + static_cast<std::size_t>(header.dataLength) <=
                  size);
    ErrorMng::ClearPendingFailure();
    return 0;
}
