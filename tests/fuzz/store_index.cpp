// Any bytes as a printer-image store: the bytes before the first zero byte are its data.ini,
// the bytes after it are every request file of its image folders Data001 to Data003.
// Listing, the folder search, the rewrite and the deletion of the whole store never fail,
// never reach outside the store, and a rewritten index lists the same images again.
#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/ScriptedUi.h"
#include "app/core/Software.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/SavedObject.h"
#include "app/settings/CSettings.h"
#include "platform/Paths.h"
#include "support/FuzzSupport.h"

#include <functional>

namespace fs = std::filesystem;

namespace {

// A program folder with a small language file and the library beside it when it can be found
// (its texts only have to stay the same for one run), scripted boxes, and settings granting
// every right.
struct Program {
    CSettings settings;
    std::string folder = fuzzsupport::scratch().file("program");

    Program() {
        fs::create_directories(folder);
        std::ofstream(folder + "/Tvl_Lang.ini", std::ios::binary)
            << "[AllSettings]\r\nLanguage=Language1\r\n[Language]\r\nLanguage1=English\r\n[English]\r\n"
               "1508=Memory\r\n2153=Directory\r\n2607=Printer images\r\n";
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
        settings.Initialize_Allocation();
        settings.iCurrentLevel = 1;
        ClassLevel& level = settings.TheLevels.Item(1);
        for (const auto& r : ClassPrinterData::Rights())
            level.cDataVisible.*(r.member) = "YYY";
    }
};

Program& program() {
    static Program p;
    return p;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool Inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.compare(0, folder.size() + 1, folder + "/") == 0 &&
           path.find("/..", folder.size()) == std::string::npos;
}

int CountImages(const TreeModel& tree) {
    int images = 0;
    std::function<void(const TreeNode&)> walk = [&](const TreeNode& node) {
        if (SavedObject::IsNodeAPrinterMemory(&node)) ++images;
        for (const auto& child : node.Children())
            walk(*child);
    };
    for (const auto& top : tree.TopLevel())
        walk(*top);
    return images;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Program& p = program();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto zero = bytes.find('\0');
    const std::string index = bytes.substr(0, zero);
    const std::string request = zero == std::string::npos ? std::string() : bytes.substr(zero + 1);

    const fs::path scratch = fuzzsupport::scratch().file("run");
    std::error_code ec;
    fs::remove_all(scratch, ec);
    const std::string store = (scratch / "store").string();
    fs::create_directories(store);
    fs::create_directories(scratch / "005");
    WriteFile(scratch / "sentinel", "keep");
    WriteFile(scratch / "005" / "keep", "keep");
    WriteFile(store + "/data.ini", index);
    for (const char* folder : {"Data001", "Data002", "Data003"}) {
        fs::create_directories(store + "/" + folder);
        for (const char* file : {"Esc_Z9.Req", "Esc_ZH.Req", "Esc_ZX.Req", "Esc_ZY.Req", "LOGO.VAR", "A.FRM"})
            WriteFile(store + "/" + folder + "/" + file, request);
    }
    p.settings.TheDirectories->FromThePrinter = store;

    ClassPrinterMemory memory;
    memory.Initialize_All(p.settings, "fuzz");
    ImageList list;
    memory.GetPrinterMemories("", store, nullptr, &list);
    for (const auto& item : list.Items) {
        std::string folder;
        SavedObject::SplitDataIniKey(item, folder);
        FUZZ_CHECK(SavedObject::IsImageFolderName(folder));
    }

    TreeModel tree;
    const int listed = memory.GetPrinterMemories("", store, &tree, nullptr);
    FUZZ_CHECK(listed == CountImages(tree));
    std::function<void(const TreeNode&)> check = [&](const TreeNode& node) {
        if (SavedObject::IsNodeAPrinterMemory(&node)) {
            FUZZ_CHECK(SavedObject::IsImageFolderName(node.ImageFolder));
            FUZZ_CHECK(Inside(ClassPrinterMemory::ImageFolderPath(store, node), store));
        }
        if (node.Tag.IsText() && node.Tag.Text().find('/') != std::string::npos)
            FUZZ_CHECK(node.Tag.Text() == store || Inside(node.Tag.Text(), store));
        for (const auto& child : node.Children())
            check(*child);
    };
    for (const auto& top : tree.TopLevel())
        check(*top);

    std::string sub;
    const std::string free = memory.Find_FullPathSubDir_Data(sub, store);
    FUZZ_CHECK(free.empty() || Inside(free, store));
    memory.FindPrinterMemoryFullDirectory("Line 1", "", store);

    if (memory.FileDataIni_UpdateFromTree(tree)) {
        TreeModel again;
        FUZZ_CHECK(memory.GetPrinterMemories("", store, &again, nullptr) == listed);
    }

    if (TreeNode* root = tree.Find(SavedObject::PrinterMemoriesRootCaption())) {
        tree.Select(root);
        memory.DeletePrinterMemoryOrDirectory(false, store, tree);
    }
    FUZZ_CHECK(fs::exists(scratch / "sentinel") && fs::exists(scratch / "005" / "keep"));
    ErrorMng::ClearPendingFailure();
    return 0;
}
