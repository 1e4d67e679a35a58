// Printer data as tree nodes, printer names, and the names and index values of the
// printer-image store.
//
// Every key built here is a base key followed by the key prefix, so that the nodes of one kind
// can exist once per printer image in one tree. Node kinds are told apart by captions and Tags
// compared with language texts, never by a stored type.
#pragma once

#include "app/objects/TreeModel.h"

#include <cstdint>
#include <optional>
#include <string>

class ByteBuffer;
class CSettings;
class ClassTVLCommandCommon;
class QWidget;

namespace SavedObject {

// Language texts looked up once per operation: a listing or a rewrite asks for the same few
// texts thousands of times. While a scope lives, Text remembers what it found; the language
// cannot change in the middle of one operation.
class TextScope {
  public:
    TextScope();
    ~TextScope();
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;
};
std::string Text(int number);

// Key prefix and small helpers.
std::string SetTreeKeyPrefix(const std::string& prefix);
const std::string& TreeKeyPrefix();
std::string KeyWithPrefix(const std::string& key);
// a + "\" + b: a section path of the image index (no test for a backslash already there).
std::string JoinPath(const std::string& a, const std::string& b);
std::string PrinterMemoriesRootCaption();
std::string PrinterMemoriesRootCaption2();
std::string DirectoryTag();
std::string PrinterMemoryTag();
// Stored section name <-> display form: every "FunctionGet" becomes text 2607 (toStored false)
// or every text 2607 becomes "FunctionGet" (toStored true); an empty text gives text 2607.
std::string ConvertFunctionGetCaption(const std::string& text, bool toStored);
bool IsPrinterMemoriesRoot(const std::string& text);
// The section name of the index's root.
inline constexpr const char* kRootSection = "FunctionGet";
// The status number a printer in error reports (the library's constant, 6117).
int16_t ErrorMarker();

// Node builders. Tree_AddNode answers key + prefix; a taken key or a missing parent throws
// TreeError to the caller.
std::string Tree_AddNode(const std::string& parentKey, TreeModel& tree, const std::string& key,
                         const std::string& caption, const TreeTag& tag);
void Tree_AddErrorNodes(ClassTVLCommandCommon& record, TreeModel& tree, const std::string& parentKey);
void Tree_TagAsSysVariable(TreeModel& tree, const std::string& key);
void Tree_TagAsMecaVariable(TreeModel& tree, const std::string& key);

// The full path of an object's file: the name (the caller's too) loses its trailing blanks and
// is upper-cased, the extension is added unless the name holds it (".TTF_SFP": unless it holds
// ".TTF" or ".SFP"), then the name is joined to the folder.
std::string MakeObjectFullFileName(const std::string& folder, std::string& objectName,
                                   const std::string& extension);

// Fills. sourceFolder: the image folder, empty for a live printer; keyFather: the parent of
// the reply's top-level nodes, empty for the top level.
void Tree_AddPrinterDataFromZ9(TreeModel& tree, const CSettings& settings, ClassTVLCommandCommon& record,
                               const std::string& sourceFolder, const std::string& keyFather);
// False when an item of type "0" stopped the fill.
bool Tree_AddObjectsFromZH(TreeModel& tree, const CSettings& settings, const std::string& sourceFolder,
                           ClassTVLCommandCommon& record, const std::string& keyFather,
                           const std::string& requestName);
void Tree_AddVariablesFromZXZY(TreeModel& tree, const CSettings& settings, ClassTVLCommandCommon& record,
                               bool pbItsSystemVariable, const std::string& sourceFolder,
                               const std::string& keyFather);
void Tree_AfterFill(TreeModel& tree);

// Node-kind tests; a test that cannot be made answers false.
bool IsSelectedAFormat(const TreeModel& tree);
bool IsSelectedFormatsRoot(const TreeModel& tree);
bool IsSelectedFirmwareRoot(const TreeModel& tree);
bool IsSelectedAGraphic(const TreeModel& tree);
bool IsSelectedGraphicsRoot(const TreeModel& tree);
bool IsSelectedAFont(const TreeModel& tree);
bool IsSelectedFontsRoot(const TreeModel& tree);
bool IsSelectedACustomData(const TreeModel& tree);
bool IsSelectedCustomDataRoot(const TreeModel& tree);
bool IsSelectedAFirmware(const TreeModel& tree);
bool IsSelectedAnErrorNode(const TreeModel& tree);
bool IsSelectedInErrorNode(const TreeModel& tree);
bool IsNodeAPrinterMemory(const TreeNode* node);
bool IsNodeADirectory(const TreeNode* node);
bool IsNodeSysVariablesFolder(const TreeNode* node);
bool IsNodeInSysVariables(const TreeNode* node);
bool IsNodeMecaVariablesFolder(const TreeNode* node);
bool IsNodeInMecaVariables(const TreeNode* node);

// Printer names: "07-Line A" and the display name with the link description.
std::string MakePrinterEntry(const std::string& printerName, int16_t printerNumber);
int16_t GetPrinterNumberFromEntry(const std::string& entry);
// Text 384 for printer 0; a number that names no printer throws std::out_of_range.
std::string PrinterDisplayName(int16_t printerNumber, const CSettings& settings);

// Image folders and index values.
std::string MakeDataDirName(int16_t imageNumber);
std::string JoinWithComma(const std::string& a, const std::string& b);
std::string MakeDataIniKey(int16_t imageNumber, std::string& folderName);
// The title of an image entry (folder name set), or the whole value of a directory entry
// (folder name emptied).
std::string SplitDataIniKey(const std::string& value, std::string& folderName);
std::string SplitDataIniKey_Old(const std::string& value, std::string& folderName);

// "Data" (any case) and three digits from 001 to 999.
bool IsImageFolderName(const std::string& name);
// A name from a printer reply or a request file that becomes a file name: not empty after
// trimming, no "/", "\", ":", "..", no control byte.
bool IsSafeFileName(const std::string& name);
// Names the user types: blanks at both ends removed; nothing when the name is empty, holds a
// control character or is over 255 characters. A directory name also holds no "\", "[" or "]"
// and never reads as an image entry.
enum class TypedName { Title, Directory };
std::optional<std::string> CleanTypedName(const std::string& typed, TypedName kind);
// The file of that name in the folder: the exact name first, else a file whose name differs
// only in letter case; empty when neither exists or the name is not a plain file name.
std::string FindFileInFolder(const std::string& folder, const std::string& name);

// Request files of an image. Only "Esc_Z9.Req", "Esc_ZH.Req", "Esc_ZX.Req" and "Esc_ZY.Req"
// are loaded (exact spelling); true once the file exists, also when reading it failed.
bool LoadRequestFileInText(const std::string& folder, const std::string& requestName, ByteBuffer& buffer);
// The pause after a request file: 2 seconds for the list requests, 0 for any other name; the
// object list and the two variable dumps take "TimeOutAfterZH", "TimeOutAfterZX" and
// "TimeOutAfterZY" of [Settings] in the program's Brevik.ini when that file exists.
int16_t GetTimeOutAfterRequest(const std::string& requestName);
// Pauses that long when it is above 0, with the hourglass on the window meanwhile.
void WaitAfterRequest(const std::string& requestName, QWidget* form);

} // namespace SavedObject
