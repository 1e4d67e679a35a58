// The store of printer images on disk: a folder with one sub-folder per image (Data001 to
// Data999) and the index data.ini, which gives each image its title and arranges the images in
// directories that exist only in the index. One instance per action, set up by Initialize_All.
//
// A tree shows the store as the root (key and caption text 2607, Tag the store folder), its
// directories (key the section path in display form, Tag text 2153) and its images (key the
// directory's key, "\", the title, "," and the folder; Tag text 1508; TreeNode::ImageFolder the
// folder), each image with the nodes of its saved replies. The tree has the last word: after a
// rename, a move, a new directory or a deletion the index is written anew from it.
#pragma once

#include "app/objects/TreeModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSettings;
class ByteBuffer;
class ClassComm;
class ClassFont;
class ClassFormatCommon;
class ClassGeneralComm;
class ClassGraphic;
class ClassTVLCommandCommon;
class QProgressBar;
class QWidget;
class WaitingWindow;

// What a list box of images holds: one item per image, its whole index value; the Tag is the
// store folder.
struct ImageList {
    std::vector<std::string> Items;
    std::string Tag;
};

// The properties box of an image, a directory or the store, reached through one seam: the kind
// ("*.*") and the two texts it is initialised with. Nothing is shown until a window installs it.
namespace StoreProperties {
using Opener =
    std::function<void(const std::string& kind, const std::string& text1, const std::string& text2)>;
Opener SetOpener(Opener opener);
void Show(const std::string& kind, const std::string& text1, const std::string& text2);
} // namespace StoreProperties

class ClassPrinterMemory {
  public:
    // Result of writing a value under the first free key of a section.
    enum class IndexWrite { Written, IndexFull, Failed };

    const CSettings* LocalSettings = nullptr; // not owned: the program's one settings object
    ClassComm* LocalComm = nullptr;           // not owned: the target printer's link
    int16_t GlobalNetworkPrinter = 0;
    std::string GlobalName;
    int16_t Global_GetPrinterMemories = 0;
    int16_t Global_GetPrinterMemoriesAndDir = 0;

    // Work objects of a replay, made anew by each Initialize_All.
    std::shared_ptr<ClassFont> GlobObjectFont;
    std::shared_ptr<ClassFormatCommon> GlobObjectFormat;
    std::shared_ptr<ClassGraphic> GlobObjectGrafic;

    void Initialize_All(const CSettings& pLocalSettings, const std::string& pstName);

    // Restore and add ------------------------------------------------------------------
    // Restore resets the printer and plays the image folder back to it (a reset that cannot be
    // sent ends it there); Add plays it back without the reset. Both refuse a folder that is no
    // image of a store before anything is asked or sent, ask the user, and check the printer for
    // errors first. The buffer is the work buffer the request files are read through; its
    // content is lost.
    bool RestoreToPrinter(int16_t piNetworkNumberDest, const std::string& pstPrinterMemoryName,
                          ByteBuffer& prRichTextToUse, QWidget* pFormWithStatusBar,
                          QProgressBar* pProgressBar, const std::string& pstDirSrc,
                          bool pbWithoutAllVariables);
    bool AddToPrinter(int16_t piNetworkNumberDest, const std::string& pstPrinterMemoryName,
                      ByteBuffer& prRichTextToUse, QWidget* pFormWithStatusBar, QProgressBar* pProgressBar,
                      const std::string& pstDirSrc, bool pbWithoutAllVariables);
    // Sends one variables dump of an image ("Esc_ZY.Req" or "Esc_ZX.Req", as the kind says) as
    // the replay's variable step does, over a link of its own: the printer's error check first,
    // the names of [ExcludeVariables] kept out and the replay's value rule. A file that is not
    // that dump, or cannot be read, sends nothing and says so.
    bool SendImageVariables(int16_t piNetworkNumberDest, const std::string& pstVariablesFile,
                            bool pbItsSystemVariable, ByteBuffer& prRichTextToUse,
                            QWidget* pFormWithStatusBar, QProgressBar* pProgressBar);
    // True when the folder is an image folder (DataNNN directly inside a store) holding a list
    // of its objects: "Esc_ZH.Req", or at least one of the name lists of an older printer.
    static bool IsReplayableImageFolder(const std::string& pstDirSrc, bool pbWithoutAllVariables);
    // The image's object list into the record: "Esc_ZH.Req", or when it is missing the older
    // printer's lists "Esc_ZF.Req", "Esc_ZA.Req" and "Esc_ZV.Req" together, read through the
    // buffer (those of them that are there). False (the record empty) when the image holds none
    // of them.
    static bool LoadObjectList(const std::string& folder, ByteBuffer& buffer, ClassTVLCommandCommon& record);
    // What an image lacks for a complete replay, in the list's order: the object list itself,
    // or the older printer's name lists that are missing and the listed objects whose file is
    // missing or unusable; then, with the variables, each missing variables dump by its caption.
    // Empty for a complete image.
    static std::vector<std::string> MissingFromImage(const std::string& pstDirSrc, bool pbWithVariables);
    // An image entry as a list offering it shows it: marked incomplete when anything is missing.
    static std::string ImageEntryCaption(const std::string& pstEntry, const std::string& pstDirSrc);

    // Store folder and index ------------------------------------------------------------
    // The store folder used (the argument, else the configured store) goes to
    // pstWorkingDirectoryDest; the folder and an empty data.ini are created when missing.
    // Empty when the folder cannot be made.
    std::string PrepareWorkingFullFileName_FromPrinter(std::string& pstWorkingDirectoryDest,
                                                       const std::string& pstWorkDirectorySrc) const;
    // The first image folder that is neither on disk nor named in data.ini; empty when all 999
    // are taken (pstSubDir then keeps its value).
    std::string Find_FullPathSubDir_Data(std::string& pstSubDir,
                                         const std::string& pstWorkDirectorySrc) const;
    IndexWrite FileDataIni_Add_NewDir(const std::string& pstCurrentSectionFather,
                                      const std::string& pstDirOrMemoryName,
                                      const std::string& pstWorkDirectorySrc) const;
    // The image folder of the first image with that title (exact case) in walk order; empty
    // when none.
    std::string FindPrinterMemoryFullDirectory(const std::string& pstPrinterMemoryName,
                                               const std::string& pstSectionKeyFatherToExplore,
                                               const std::string& pstDirSrc) const;
    std::string FindPrinterMemoryFullDirectory_Recursive(const std::string& pstPrinterMemoryName,
                                                         const std::string& pstSectionKeyFatherToExplore,
                                                         const std::string& pstDirSrc) const;
    std::string GenerateNewDirName(int16_t& pCurrentNum) const;
    static std::string Tree_ExtractDataXXXFromTag(const std::string& pstTagFullDirectory);

    // Listing ---------------------------------------------------------------------------
    // Lists a store into a tree (or, with no tree, into a list box); the number of images added
    // to the tree.
    int16_t GetPrinterMemories(const std::string& pstSectionToSearch, const std::string& pBaseDirectory,
                               TreeModel* pTreeObj, ImageList* pListObj);
    // With a wanted title and folder only that image is added, under its directory's node. True
    // only when the store folder is missing and cannot be created.
    bool GetPrinterMemoriesDetails(std::string& pstSectionToSearch, const std::string& pBaseDirectory,
                                   TreeModel* pTreeObj, ImageList* pListObj,
                                   const std::string& psThisPrinterMemory,
                                   const std::string& psThisDataDirectory);
    // The root (no parent), a directory (a name), an image (a name and a folder) or, with
    // neither, a new directory under the parent, named and written into the index. False only
    // when a new directory could not be made.
    bool Tree_AddNewDir(TreeModel& pTree, const std::string& pBasisKeyFather,
                        const std::string& pstDataDirName, const std::string& pstKey1st,
                        const std::string& pstSubDir, const std::string& pstTxtValue);
    void AddInTreeWithEscZxx(std::string& pStKeyFatherTree, ClassTVLCommandCommon& pcPrintCmd,
                             const std::string& pstTypeCommand, const std::string& pstSrcDir,
                             TreeModel& pTreeObj);

    // Properties, deletion, rewrite -------------------------------------------------------
    void PropertiesPrinterMemoryOrDirectory(const TreeModel& pTree) const;
    // False when the user refused.
    bool DeletePrinterMemoryOrDirectory(bool pbWithConfirmation, const std::string& pBaseDirectory,
                                        TreeModel& pTree);
    bool FileDataIni_DeletePrinterMemoryOnly(bool pbWithConfirmation, const std::string& pBaseDirectory,
                                             const TreeModel& pTree);
    bool FileDataIni_DeleteDirectoryORPrinterMemory(bool pbWithConfirmation,
                                                    const std::string& pBaseDirectory,
                                                    const TreeModel& pTree);
    // Writes the configured store's index anew from the tree in one step. True when the index
    // now holds the tree; a failure keeps the old index and is reported.
    bool FileDataIni_UpdateFromTree(const TreeModel& pTree);

    // The configured store folder.
    std::string ConfiguredStore() const;
    // The image folder of an image node: the store joined with its own folder name; empty when
    // the node holds no valid folder name.
    static std::string ImageFolderPath(const std::string& storeFolder, const TreeNode& imageNode);

  private:
    bool ReplayPrinterMemory(int16_t piNetworkNumberDest, ByteBuffer& prRichTextToUse,
                             QWidget* pFormWithStatusBar, QProgressBar* pProgressBar,
                             const std::string& pstDirSrc, bool pbWithoutAllVariables);
    bool SendWithEscZH(ClassTVLCommandCommon& pcThePrintCmd, const std::string& pDirDataSrc,
                       QWidget* pFormWithStatusBar, QProgressBar* pProgressBar);
    bool SendWithEscZX_Z9(bool pbWithPortManagement, bool pbItsSystemVariable,
                          ClassTVLCommandCommon& pcThePrintCmd, ByteBuffer& prRichTextToUse,
                          QWidget* pFormWithStatusBar, QProgressBar* pProgressBar);
    // Before the confirmation: the folder must be an image folder the replay can use.
    bool RefuseUnusableImage(const std::string& pstDirSrc, bool pbWithoutAllVariables) const;
    void TargetPrinter(int16_t piNetworkNumberDest);
    // The checks before a replay, in their order: settings, target, usable image, the user's
    // confirmation, a printer without errors. The general link when all pass, else nullptr.
    ClassGeneralComm* ReadyToReplay(int16_t piNetworkNumberDest, const std::string& pstPrinterMemoryName,
                                    QWidget* pFormWithStatusBar, const std::string& pstDirSrc,
                                    bool pbWithoutAllVariables);
    void ReportLeftOut();

    // What a replay left out (unsafe names, missing files, variables holding a control byte)
    // and whether its own waiting window was cancelled.
    std::vector<std::string> leftOut_;
    std::shared_ptr<WaitingWindow> ownWaiting_;
    // The objects of the image a replay plans to send and those that reached the printer.
    int32_t objectsPlanned_ = 0;
    int32_t objectsSent_ = 0;

    void ListSection(const std::string& section, const std::string& store, TreeModel* tree, ImageList* list,
                     const std::string& wantedTitle, const std::string& wantedFolder,
                     std::vector<std::string>& walked);
    // The root, a directory or an image node; nullptr when it could not be added.
    TreeNode* AddStoreNode(TreeModel& tree, const std::string& parentSection, const std::string& folder,
                           const std::string& firstKey, const std::string& name, const std::string& tagText);
    void AddImageReplies(TreeModel& tree, const std::string& imageKey, const std::string& imageFolder);
    bool AddNewDirectory(TreeModel& tree, const std::string& parentKey);
    // Deletes the image folders of the image nodes at and below the node.
    void DeleteImageFoldersBelow(const std::string& store, const TreeNode& node) const;
};
