// The saved replies of an image as nodes under its image node.
#include "app/objects/ClassPrinterMemory.h"

#include "app/core/ErrorMng.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/objects/SavedObject.h"
#include "app/objects/StoreKeys.h"

#include <exception>
#include <fstream>
#include <sstream>

namespace {

// Reads the replies saved in an image's folder and adds their contents as nodes under the image.
// AddImageReplies takes these names in order, passes over a file that is absent or unreadable, and
// sends each other one through ReadBytes, Parse and AddInTreeWithEscZxx. A name added here needs a
// branch in both of the last two: Parse handles an unknown name like Esc_ZY.Req, while
// AddInTreeWithEscZxx adds nothing for it.
const char* const kRequestFiles[] = {"Esc_Z9.Req", "Esc_ZH.Req", "Esc_ZX.Req", "Esc_ZY.Req"};

// The file's bytes as they are; false when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes) {
    // Binary mode keeps line ends and control bytes as they were saved.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    // An empty file sets the failure state on text, not on in, so it still counts as read and
    // gives an empty reply.
    text << in.rdbuf();
    bytes = text.str();
    return !in.bad();
}

bool Parse(ClassTVLCommandCommon& record, const std::string& requestFile, std::string& reply) {
    if (requestFile == "Esc_Z9.Req") return record.GetCollectionAll(reply, 0, 0);
    if (requestFile == "Esc_ZH.Req") return record.GetCollectionAll_ZH(reply);
    if (requestFile == "Esc_ZX.Req") return record.GetCollectionAllVariables(reply, 1);
    return record.GetCollectionAllVariables(reply, 0);
}

} // namespace

void ClassPrinterMemory::AddImageReplies(TreeModel& tree, const std::string& imageKey,
                                         const std::string& imageFolder) {
    for (const char* requestFile : kRequestFiles) {
        const std::string path = SavedObject::FindFileInFolder(imageFolder, requestFile);
        std::string reply;
        if (path.empty() || !ReadBytes(path, reply)) continue;
        // A fresh record per file: a reply never shows what an earlier file left in the record.
        ClassTVLCommandCommon record;
        Parse(record, requestFile, reply);
        // The callee rewrites the key it is given, so each file starts from a new copy of the
        // image's key.
        std::string parentKey = imageKey;
        AddInTreeWithEscZxx(parentKey, record, requestFile, imageFolder, tree);
    }
}

void ClassPrinterMemory::AddInTreeWithEscZxx(std::string& pStKeyFatherTree, ClassTVLCommandCommon& pcPrintCmd,
                                             const std::string& pstTypeCommand, const std::string& pstSrcDir,
                                             TreeModel& pTreeObj) {
    ErrorMng::FailureScope scope;
    // The caller's key is changed and the key prefix set even when there are no settings and no
    // nodes follow.
    pStKeyFatherTree = storekeys::DisplayKey(pStKeyFatherTree);
    SavedObject::SetTreeKeyPrefix(pStKeyFatherTree);
    if (!LocalSettings) return;
    // Catching here lets AddImageReplies go on with the remaining files after one reply fails.
    try {
        if (pstTypeCommand == "Esc_Z9.Req")
            SavedObject::Tree_AddPrinterDataFromZ9(pTreeObj, *LocalSettings, pcPrintCmd, pstSrcDir,
                                                   pStKeyFatherTree);
        else if (pstTypeCommand == "Esc_ZH.Req")
            SavedObject::Tree_AddObjectsFromZH(pTreeObj, *LocalSettings, pstSrcDir, pcPrintCmd,
                                               pStKeyFatherTree, "Esc_ZH.Req");
        else if (pstTypeCommand == "Esc_ZX.Req")
            SavedObject::Tree_AddVariablesFromZXZY(pTreeObj, *LocalSettings, pcPrintCmd, true, pstSrcDir,
                                                   pStKeyFatherTree);
        else if (pstTypeCommand == "Esc_ZY.Req")
            SavedObject::Tree_AddVariablesFromZXZY(pTreeObj, *LocalSettings, pcPrintCmd, false, pstSrcDir,
                                                   pStKeyFatherTree);
    } catch (const std::exception&) {
        // A reply whose nodes cannot all be added shows what was added before.
    }
}
