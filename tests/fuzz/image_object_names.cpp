// Any bytes as an object of a printer's list: the first byte its type, the rest its name. The
// upload the image writer plans for it, when it plans one, asks for that object alone (one
// command, one line end) and writes a file directly inside the image folder, never elsewhere.
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/objects/PrinterImageWriter.h"
#include "platform/Paths.h"
#include "support/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string& imageFolder() {
    static const std::string folder = [] {
        const std::string program = fuzzsupport::scratch().file("program");
        fs::create_directories(program);
        for (const char* relative : {"../../bin/libVazi_TVL.so", "../bin/libVazi_TVL.so"}) {
            const fs::path library = fs::path(platform::executableFolder()) / relative;
            std::error_code ec;
            if (fs::exists(library, ec)) {
                fs::create_symlink(fs::canonical(library), program + "/libVazi_TVL.so", ec);
                break;
            }
        }
        Software::SetAppPath(program);
        SetUi(std::make_unique<ScriptedUi>());
        return fuzzsupport::scratch().file("store/Data001");
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string type(1, static_cast<char>(data[0]));
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto upload = PrinterImageWriter::PlanUpload(name, type, imageFolder());
    if (!upload) return 0;
    FUZZ_CHECK(type == "3" || type == "4" || type == "6");
    const fs::path path(upload->path);
    FUZZ_CHECK(path.parent_path() == fs::path(imageFolder()));
    const std::string file = path.filename().string();
    FUZZ_CHECK(!file.empty() && file != "." && file != "..");
    FUZZ_CHECK(file.find('/') == std::string::npos);
    const std::string& request = upload->request;
    FUZZ_CHECK(request.size() >= 4 && request.compare(0, 2,
                                                      "\x1B"
                                                      "0") == 0);
    FUZZ_CHECK(request.find("\r\n") == request.size() - 2);
    FUZZ_CHECK(request.find('\x1B', 1) == std::string::npos);
    return 0;
}
