/*
 * Lists object files and saved printer images in a tree, and turns keys, mouse and drags on that
 * tree into renames, moves and menu actions. Tree holds the nodes and TreeView displays them: a
 * full listing fills Tree first and then rebuilds TreeView from it. A rename or move changes Tree,
 * then RewriteIndex stores the result, and a failed write lists everything again. Because that
 * replaces the nodes, a drag, a drop target and an edit are remembered between events by node key,
 * not by pointer. Initialize or FillTreeObjects must set LocalSettings before configured folders
 * can be listed or the placement saved.
 */
#include "app/library/FormObjects.h"

#include "app/core/AllTexts.h"
#include "app/core/AppSettings.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/WindowFrame.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/objects/ScreenPlacement.h"
#include "app/objects/TreeModelView.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassDirectories.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

namespace {

// Design size of the window, and what the tree leaves free of it, in twips.
constexpr int kDesignWidth = 5625;
constexpr int kDesignHeight = 3315;
constexpr int kTreeLeft = 10;
constexpr int kTreeTop = 10;
constexpr int kTreeWidthMargin = 250;
constexpr int kTreeHeightMargin = 550;

// The names of the plain files of a folder whose extension is one of the wanted ones, compared
// without regard to letter case, in the order a file list shows them.
std::vector<std::string> MatchingFiles(const std::string& folder,
                                       const std::vector<std::string>& extensions) {
    std::vector<std::string> names;
    std::error_code ec;
    // The directory calls report through ec instead of throwing. An error from is_regular_file
    // skips just that entry, because increment then overwrites ec; an error in opening the folder
    // or stepping on ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        const std::string upper = platform::toUpper(name);
        for (const std::string& ext : extensions) {
            // The size test must come first, as the subtraction would wrap for a name shorter than
            // the extension. "a.hex" becomes "A.HEX": 5 > 4, and the 4 characters from position 1
            // equal ".HEX". A file named just ".hex" has no base name and is left out.
            if (upper.size() > ext.size() && upper.compare(upper.size() - ext.size(), ext.size(), ext) == 0) {
                names.push_back(name);
                break;
            }
        }
    }
    // Directory order is unspecified, so the names are sorted. Names that differ in letter case
    // alone compare equal in upper case and fall back to the exact spelling, which gives "A.FRM"
    // before "a.frm" on every run.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = platform::toUpper(a), ub = platform::toUpper(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

// The shared test for what can be renamed, what can be dragged to a new place, and, together with
// the store root, what can be highlighted as a drop target.
bool IsImageOrDirectory(const TreeNode* node) {
    return SavedObject::IsNodeAPrinterMemory(node) || SavedObject::IsNodeADirectory(node);
}

} // namespace

struct FormObjects::Branch {
    const char* right;
    // A pointer to member, not a path: the folder is read from the settings in force at each
    // listing, so the static table never holds an outdated one.
    std::string ClassDirectories::*folder;
    // Must be written in upper case with the dot, because MatchingFiles converts the file name
    // alone before comparing.
    std::vector<std::string> extensions;
    // Also the prefix of the child keys, so it has to differ between branches.
    const char* rootKey;
    int caption;
    bool rootTag;
};

namespace {
// Each branch's right, folder, file extensions, root key, caption text and whether the root
// carries its folder as Tag.
const std::vector<FormObjects::Branch>& Branches();
} // namespace

FormObjects::FormObjects(CSettings& settings, MainWindowSlots* main, QWidget* parent)
    : QWidget(parent), ImageWriter(settings), settings_(settings), main_(main) {
    setObjectName("FormObjects");
    setWindowTitle("FormObjects");
    QFont font("Arial");
    font.setPointSizeF(8.25);
    setFont(font);
    // Created before the resize at the end, because resizeEvent uses TreeView without a null test.
    TreeView = new TreeModelView(Tree, this);
    TreeView->setObjectName("TreeObj");
    TreeView->setAccessibleName(AllTexts::GetQText(2551));
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setDragEnabled(false); // drags are started by hand, carrying the node's key
    TreeView->setAcceptDrops(true);
    TreeView->viewport()->setAcceptDrops(true);
    // Both objects need the filter: key presses reach the tree widget itself, while mouse and drag
    // events reach its viewport.
    TreeView->installEventFilter(this);
    TreeView->viewport()->installEventFilter(this);
    // Qt raises itemChanged for changes made by code as well as by typing, so OnItemChanged
    // compares the item with editingKey_ before it acts.
    connect(TreeView, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { OnItemChanged(item); });
    resize(Displays::FromTwips(kDesignWidth), Displays::FromTwips(kDesignHeight));
}

FormObjects::~FormObjects() {
    Form_Unload();
}

void FormObjects::Initialize() {
    LocalSettings = &settings_;
    GlobalDragging = false;
    ErrorMng::FailureScope scope;
    try {
        // When the library is housed in a frame, the frame is what gets sized, placed and saved;
        // on its own, the widget is its own frame and skips the styling below.
        QWidget* frame = WindowFrame::Of(this);
        if (frame != this) {
            // A standing window of the window area: a title, nothing to close or maximise.
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowMinimizeButtonHint);
            frame->resize(Displays::FromTwips(kDesignWidth), Displays::FromTwips(kDesignHeight));
            // Until the user has placed it, the library opens beside the printer list: over it,
            // it would hide the printers.
            if (AppSettings::GetSetting(kPlacementSection, "Left", "").empty()) PlaceBesidePrinterList(frame);
        }
        ScreenPlacement::Load(frame, kPlacementSection, "Left", "Top", "Width", "Height");
        GlobalNodeDragKey.clear();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
}

void FormObjects::PlaceBesidePrinterList(QWidget* frame) {
    // Without a main window or a printer list the frame stays where it is. Otherwise its left edge
    // meets the list's right edge: a list at x 100 that is 400 wide puts the library at x 500, at
    // the same height.
    QWidget* list = main_ ? main_->PrinterListWindow() : nullptr;
    if (!list) return;
    const QRect listArea = WindowFrame::Of(list)->geometry();
    frame->move(listArea.x() + listArea.width(), listArea.y());
}

void FormObjects::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At the design size the tree gets 5625 - 250 = 5375 by 3315 - 550 = 2765 twips, before
    // conversion to pixels. The lower bound of 0 keeps a very small window from giving a negative
    // size.
    const int w = std::max(0, width() - Displays::FromTwips(kTreeWidthMargin));
    const int h = std::max(0, height() - Displays::FromTwips(kTreeHeightMargin));
    TreeView->setGeometry(Displays::FromTwips(kTreeLeft), Displays::FromTwips(kTreeTop), w, h);
}

void FormObjects::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void FormObjects::Form_Unload() {
    // Reached from both closeEvent and the destructor, so the flag lets the placement be saved
    // once. With LocalSettings still null the window was never set up and there is no placement
    // worth keeping.
    if (unloaded_ || !LocalSettings) return;
    unloaded_ = true;
    ErrorMng::FailureScope scope;
    try {
        // A failure here is dropped on purpose: this also runs inside the destructor, where an
        // escaping exception would end the program.
        ScreenPlacement::Save(WindowFrame::Of(this), kPlacementSection, "left", "Top", "Width", "Height");
    } catch (const std::exception&) {
    }
}

// Listing -----------------------------------------------------------------------------------

namespace {
const std::vector<FormObjects::Branch>& Branches() {
    // The order of the rows is part of the contract: FillTreeObjects, the GetAll methods and the
    // List...Files methods pick rows by index. A row inserted in the middle would shift them all
    // to the wrong branch.
    static const std::vector<FormObjects::Branch> branches = {
        {"DataFirmware", &ClassDirectories::AvailableObjFirmware, {".HEX"}, "DataFirmware", 2555, false},
        {"DataFonts", &ClassDirectories::AvailableObjFonts, {".TTF", ".SFP"}, "DataFonts", 1901, true},
        {"DataFormats", &ClassDirectories::AvailableObjFormats, {".FRM"}, "DataFormats", 2556, true},
        {"DataGraphics", &ClassDirectories::AvailableObjGraphics, {".VAR"}, "DataGraphics", 2560, true},
        {"DataCustomObj",
         &ClassDirectories::AvailableObjCustomizedData,
         {".CTM"},
         "DataCustomObj",
         2554,
         true},
    };
    return branches;
}
} // namespace

bool FormObjects::FillTreeObjects() {
    if (!LocalSettings) LocalSettings = &settings_;
    // Listing again replaces the nodes, so an edit still pending on an old key is forgotten before
    // the tree is emptied.
    editingKey_.clear();
    Tree.Clear();
    bool any = false;
    const auto& b = Branches();
    // The steps run in display order, which puts the printer images between graphics and
    // customised data. They are not rows of the table because they come from the store's index,
    // not from a search by extension.
    const std::vector<std::pair<const char*, std::function<bool()>>> steps = {
        {"DataFirmware", [&] { return ListBranch(b[0]); }},
        {"DataFonts", [&] { return ListBranch(b[1]); }},
        {"DataFormats", [&] { return ListBranch(b[2]); }},
        {"DataGraphics", [&] { return ListBranch(b[3]); }},
        {"DataPrinterMemory", [&] { return GetAllPrinterMemories(); }},
        {"DataCustomObj", [&] { return ListBranch(b[4]); }},
    };
    for (const auto& [right, list] : steps) {
        if (!AllObjects::IsAllowedForCurrentLevel(right, *LocalSettings)) continue;
        // The call stands in the condition, so each permitted branch is listed even after an
        // earlier one has already made the result true.
        if (list()) any = true;
    }
    SavedObject::Tree_AfterFill(Tree);
    TreeView->Rebuild();
    return any;
}

bool FormObjects::ListBranch(const Branch& branch) {
    if (!LocalSettings || !LocalSettings->TheDirectories) return false;
    // The comparison with 0 folds two cases into false: a folder without matching files (0) and
    // one that could not be made (-1).
    return ListFiles(branch, (*LocalSettings->TheDirectories).*(branch.folder)) > 0;
}

bool FormObjects::GetAllFirmwares() {
    return ListBranch(Branches()[0]);
}
bool FormObjects::GetAllFonts() {
    return ListBranch(Branches()[1]);
}
bool FormObjects::GetAllFormats() {
    return ListBranch(Branches()[2]);
}
bool FormObjects::GetAllGraphics() {
    return ListBranch(Branches()[3]);
}
bool FormObjects::GetAllCustomizedData() {
    return ListBranch(Branches()[4]);
}
int16_t FormObjects::ListFirmwareFiles(const std::string& folder) {
    return ListFiles(Branches()[0], folder);
}
int16_t FormObjects::ListFontFiles(const std::string& folder) {
    return ListFiles(Branches()[1], folder);
}
int16_t FormObjects::ListFormatFiles(const std::string& folder) {
    return ListFiles(Branches()[2], folder);
}
int16_t FormObjects::ListGraphicFiles(const std::string& folder) {
    return ListFiles(Branches()[3], folder);
}
int16_t FormObjects::ListCustomizedDataFiles(const std::string& folder) {
    return ListFiles(Branches()[4], folder);
}

int16_t FormObjects::ListFiles(const Branch& branch, const std::string& folder) {
    if (folder.empty()) return 0;
    // A missing folder is created, so a first start ends with empty folders in place; -1 is
    // returned if that fails.
    if (!FileManagement::DirectoryExists(folder) && !FileManagement::CreateDirectoryTree(folder)) return -1;
    int16_t added = 0;
    ErrorMng::FailureScope scope;
    try {
        const std::vector<std::string> names = MatchingFiles(folder, branch.extensions);
        TreeNode* root = nullptr;
        for (std::size_t n = 1; n <= names.size(); ++n) {
            // The root is added with the first file, so a folder without matches shows no branch
            // at all.
            if (!root) {
                root = &Tree.Add("", branch.rootKey, AllTexts::GetText(branch.caption));
                if (branch.rootTag) root->Tag = folder;
                Tree.SetSorted(root, true);
            }
            // The Tag keeps the file's own name: the file system tells letter case apart.
            TreeNode& child = Tree.Add(branch.rootKey, branch.rootKey + std::to_string(n), names[n - 1]);
            child.Tag = FileManagement::BuildFullFileName(folder, names[n - 1]);
            ++added;
        }
    } catch (const std::exception& e) {
        // A file that cannot be listed leaves the files listed so far.
        ErrorMng::TrapException(e);
    }
    return added;
}

bool FormObjects::GetAllPrinterMemories() {
    if (!LocalSettings || !LocalSettings->TheDirectories) return false;
    // Opening the library does not make a store: a missing one simply has no images yet.
    const std::string& store = LocalSettings->TheDirectories->FromThePrinter;
    if (store.empty() || !FileManagement::DirectoryExists(store)) return false;
    ClassPrinterMemory memory;
    memory.Initialize_All(*LocalSettings, "");
    const int16_t images =
        memory.GetPrinterMemories("", LocalSettings->TheDirectories->FromThePrinter, &Tree, nullptr);
    // The root's caption serves as its key here. The root is looked up whatever the count, so it
    // can be shown expanded even when the method returns false for a store without images.
    if (TreeNode* root = Tree.Find(SavedObject::PrinterMemoriesRootCaption())) Tree.SetExpanded(*root, true);
    return images > 0;
}

// Renaming --------------------------------------------------------------------------------

bool FormObjects::MayChangeStore() const {
    return LocalSettings && AllObjects::IsAllowedForCurrentLevel("DataPrinterMemory", *LocalSettings) &&
           AllObjects::IsAllowedForCurrentLevel("DataPrinterMemoryDelete", *LocalSettings);
}

bool FormObjects::BeforeLabelEdit() const {
    return IsImageOrDirectory(Tree.Selected()) && MayChangeStore();
}

bool FormObjects::AfterLabelEdit(const std::string& newText) {
    TreeNode* node = Tree.Selected();
    // BeforeLabelEdit has to come before node->Caption(), since it is what vouches for the
    // selected node. An empty or unchanged name ends here without a message.
    if (!BeforeLabelEdit() || newText.empty() || newText == node->Caption()) return false;
    const bool directory = SavedObject::IsNodeADirectory(node);
    const auto cleaned = SavedObject::CleanTypedName(newText, directory ? SavedObject::TypedName::Directory
                                                                        : SavedObject::TypedName::Title);
    bool refused = !cleaned;
    // Two directories of one name under one parent would become one section of the index.
    if (cleaned && directory && node->Parent()) {
        // Compared without regard to letter case: with a sibling "Labels", the name "LABELS" is
        // refused. The node itself is passed over, so changing just the case of its own name is
        // allowed. Images are not checked for duplicates.
        for (const auto& sibling : node->Parent()->Children())
            if (sibling.get() != node && SavedObject::IsNodeADirectory(sibling.get()) &&
                platform::toUpper(sibling->Caption()) == platform::toUpper(*cleaned))
                refused = true;
    }
    if (refused) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(2621), newText);
        // The model still has the old caption at this point, so rebuilding the view from it
        // removes the refused text.
        TreeView->Rebuild();
        return false;
    }
    Tree.SetCaption(*node, *cleaned);
    return RewriteIndex();
}

bool FormObjects::RewriteIndex() {
    setCursor(Qt::WaitCursor);
    ClassPrinterMemory memory;
    memory.Initialize_All(*LocalSettings, "");
    const bool written = memory.FileDataIni_UpdateFromTree(Tree);
    unsetCursor();
    // The refill replaces the nodes, so TreeNode pointers held by a caller are no longer valid
    // once this method has returned false.
    if (!written) FillTreeObjects();
    return written;
}

void FormObjects::StartEdit() {
    QTreeWidgetItem* item = TreeView->currentItem();
    TreeNode* node = TreeView->NodeOf(item);
    // BeforeLabelEdit judges Tree.Selected(), so the view's current item must stand for that same
    // node; otherwise the kind would be checked on one node and another would be edited.
    if (!item || !node || node != Tree.Selected() || !BeforeLabelEdit()) return;
    editingKey_ = node->Key();
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    TreeView->editItem(item, 0);
}

void FormObjects::OnItemChanged(QTreeWidgetItem* item) {
    if (editingKey_.empty()) return;
    TreeNode* node = TreeView->NodeOf(item);
    if (!node || node->Key() != editingKey_) return;
    // Cleared before anything else changes: an itemChanged raised during the steps below then
    // finds the key empty and returns at once.
    editingKey_.clear();
    // AfterLabelEdit takes no node and renames the selected one, so the edited node has to be
    // selected first.
    Tree.Select(node);
    const std::string typed = AllTexts::FromDisplay(item->text(0));
    if (typed.empty() || typed == node->Caption()) {
        TreeView->Rebuild();
        return;
    }
    AfterLabelEdit(typed);
}

// Press, drag and drop ------------------------------------------------------------------------

void FormObjects::PressNode(TreeNode* node) {
    if (!node) return;
    Tree.Select(node);
    GlobalNodeDragKey = node->Key();
}

TreeNode* FormObjects::DraggedNode() const {
    // Looked up by key on each call, so a listing made since the press cannot leave a dangling
    // pointer.
    return GlobalNodeDragKey.empty() ? nullptr : Tree.Find(GlobalNodeDragKey);
}

void FormObjects::BeginDrag() {
    GlobalDragging = true;
    auto* mime = new QMimeData;
    mime->setData(kDragMimeType, QByteArray::fromStdString(GlobalNodeDragKey));
    auto* drag = new QDrag(TreeView); // Qt deletes the drag when it ends
    drag->setMimeData(mime);
    // exec does not return until the drag has ended, so a drop on this tree is handled by
    // eventFilter while this call is still running.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool FormObjects::CanHighlight(const TreeNode* node) const {
    if (!node) return false;
    if (!node->Parent() && SavedObject::IsPrinterMemoriesRoot(node->Caption()) && node->Tag.IsText() &&
        !node->Tag.Text().empty())
        return true;
    return IsImageOrDirectory(node);
}

bool FormObjects::DropOnTree(TreeNode* target) {
    // Must be resolved before the state is cleared, since DraggedNode reads GlobalNodeDragKey.
    // Clearing comes ahead of the tests so that a refused drop leaves nothing behind.
    TreeNode* dragged = DraggedNode();
    GlobalDragging = false;
    GlobalNodeDragKey.clear();
    dropHighlightKey_.clear();
    // CanHighlight turns away null, so it has to stand before target->Caption(). It lets images
    // through, which are therefore refused as targets here, as is the parent the node already has.
    if (!MayChangeStore() || !IsImageOrDirectory(dragged) || !CanHighlight(target) ||
        target->Caption() == dragged->Caption() || SavedObject::IsNodeAPrinterMemory(target) ||
        target == dragged->Parent())
        return false;
    // A directory of the same name already there would merge with the moved one in the index.
    if (SavedObject::IsNodeADirectory(dragged))
        for (const auto& child : target->Children())
            if (SavedObject::IsNodeADirectory(child.get()) &&
                platform::toUpper(child->Caption()) == platform::toUpper(dragged->Caption()))
                return false;
    try {
        Tree.Move(*dragged, target);
    } catch (const TreeError&) {
        return false; // into its own branch: nothing changes
    }
    TreeView->Rebuild();
    return RewriteIndex();
}

bool FormObjects::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeView && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && editingKey_.empty()) {
            StartEdit();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && editingKey_.empty()) {
            TreeObj_DblClick();
            return true;
        }
    }
    if (watched != TreeView->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // An exact match, so a press with a second button held does nothing here. A left press
        // goes on to the tree's own handling afterwards.
        if (mouse->buttons() == Qt::LeftButton) {
            pressPoint_ = mouse->position().toPoint();
            PressNode(TreeView->NodeOf(TreeView->itemAt(pressPoint_)));
        } else if (mouse->buttons() == Qt::RightButton) {
            // The menu is the selected node's: a right press selects nothing.
            ShowMenu(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            TreeObj_DblClick();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The drag starts once the horizontal and vertical distances add up to the system's drag
        // distance. With a distance of 10, a press at (10, 10) and a move to (16, 15) gives 6 + 5
        // = 11 and starts it.
        if (mouse->buttons() == Qt::LeftButton && !GlobalNodeDragKey.empty() &&
            (mouse->position().toPoint() - pressPoint_).manhattanLength() >=
                QApplication::startDragDistance()) {
            BeginDrag();
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Both tests are needed: the flag says a drag was begun from this tree, and the format
        // says this drag carries a node key.
        if (!GlobalDragging || !drag->mimeData()->hasFormat(kDragMimeType)) {
            drag->ignore();
            return true;
        }
        TreeNode* node = TreeView->NodeOf(TreeView->itemAt(drag->position().toPoint()));
        if (CanHighlight(node)) {
            dropHighlightKey_ = node->Key();
            drag->acceptProposedAction();
        } else {
            dropHighlightKey_.clear();
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The target is the node last accepted during the drag, not the one under the drop
        // position. An empty key gives null, which DropOnTree refuses after clearing the drag
        // state.
        TreeNode* node = dropHighlightKey_.empty() ? nullptr : Tree.Find(dropHighlightKey_);
        DropOnTree(node);
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
