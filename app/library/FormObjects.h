// The object library: one tree of the PC-side objects (firmware, fonts, formats, graphics,
// customised data, each from its configured folder) and of the saved printer images of the
// image store, each branch shown only when the logged-in level may see it. Printer images and
// their directories are renamed in place and moved by drag and drop inside the tree; the
// store's index is written anew from the tree after each change. A node dragged out of the tree
// carries its key (kDragMimeType) to a printer window, which sends it.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/objects/PrinterImageWriter.h"
#include "app/objects/TreeModel.h"

#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class CSettings;
class QMenu;
class QTreeWidgetItem;
class TreeModelView;
class MainWindowSlots;

class FormObjects : public QWidget, public ObjectLibraryScreen {
    Q_OBJECT
  public:
    static constexpr const char* kPlacementSection = "FormObjects";

    // main may be null (tests of the window alone).
    FormObjects(CSettings& settings, MainWindowSlots* main, QWidget* parent = nullptr);
    ~FormObjects() override;

    QWidget* Window() override { return this; }
    void Initialize() override;
    bool FillTreeObjects() override;
    TreeModel* TreeObj() override { return &Tree; }

    // One branch each; true when at least one file (or printer image) was listed.
    bool GetAllFirmwares();
    bool GetAllFonts();
    bool GetAllFormats();
    bool GetAllGraphics();
    bool GetAllCustomizedData();
    bool GetAllPrinterMemories();
    // One file branch from a folder: above 0 when files were added, 0 for none, -1 when the
    // folder is missing and cannot be made.
    int16_t ListFirmwareFiles(const std::string& folder);
    int16_t ListFontFiles(const std::string& folder);
    int16_t ListFormatFiles(const std::string& folder);
    int16_t ListGraphicFiles(const std::string& folder);
    int16_t ListCustomizedDataFiles(const std::string& folder);

    // In-place renaming of the selected node: only images and directories may be renamed.
    bool BeforeLabelEdit() const;
    // True when the selected node now carries the new name and the index holds it; a refused
    // name keeps the old caption (with a message) and leaves the index as it was.
    bool AfterLabelEdit(const std::string& newText);

    // Press, drag and drop inside the tree.
    void PressNode(TreeNode* node);
    void BeginDrag();
    // Whether a node may take a drop (the store root, a directory or an image).
    bool CanHighlight(const TreeNode* node) const;
    // Drops the dragged node onto the node (null: empty space); true when it moved and the
    // index was written. The drag state is cleared either way.
    bool DropOnTree(TreeNode* target);
    // Menus. BuildMenu fills MenuRightClick for the selected node (each action carries its id,
    // the number of its text); false: no menu. MenuEntries holds the ids (0: separator).
    bool BuildMenu();
    void ShowMenu(const QPoint& globalPos);
    // Double-click or Enter: the selected node's default entry, when its menu would offer it.
    void TreeObj_DblClick();
    // Runs the entry of that id on the selected node.
    void MenuRightClickSymbol_Click(int action);
    std::vector<int> MenuEntries;
    QMenu* MenuRightClick = nullptr;

    // The node the last left press recorded (null when none or no longer in the tree).
    TreeNode* DraggedNode() const;

    CSettings* LocalSettings = nullptr;
    bool GlobalDragging = false;
    std::string GlobalNodeDragKey; // key of the node a drag carries; empty: none
    TreeModel Tree;
    TreeModelView* TreeView = nullptr;
    PrinterImageWriter ImageWriter;

    // One file branch: right, folder, extensions, root key, caption text, root Tag.
    struct Branch;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int16_t ListFiles(const Branch& branch, const std::string& folder);
    bool ListBranch(const Branch& branch);
    void PlaceBesidePrinterList(QWidget* frame);
    void Form_Unload();
    void StartEdit();
    void OnItemChanged(QTreeWidgetItem* item);
    // Writes the index from the tree; on failure the tree is listed again from the index, so
    // that it never shows what the disk does not hold.
    bool RewriteIndex();
    void RunAction(int action, TreeNode& node);
    // Images and directories are renamed and moved under the right that deletes them.
    bool MayChangeStore() const;

    CSettings& settings_;
    MainWindowSlots* main_;
    std::string editingKey_;
    std::string dropHighlightKey_;
    QPoint pressPoint_;
    bool unloaded_ = false;
};
