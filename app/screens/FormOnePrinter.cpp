/*
 * Keeps the window of one printer: fills its tree from the replies of a read-back and manages the
 * window's placement and document slot. Initialize comes first; it binds the window to a printer
 * number, notes the slot and empties the tree. FillTreeWithEscZxx then takes one reply per call,
 * the group reply ahead of the others because it clears the tree and leaves the network number the
 * variable reply is checked against. ShowAfterReadBack sorts and shows the result. Closing runs
 * Form_Unload, which saves the placement and gives the slot back.
 */
#include "app/screens/FormOnePrinter.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/WindowFrame.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/objects/ScreenPlacement.h"
#include "app/objects/TreeModelView.h"
#include "app/screens/PrinterReadBack.h"
#include "app/settings/CSettings.h"

#include <QCloseEvent>

#include <algorithm>
#include <exception>

namespace {

// Design size and place of the window, and of its tree, in twips.
constexpr int kDesignLeft = 45;
constexpr int kDesignTop = 285;
constexpr int kDesignWidth = 4770;
constexpr int kDesignHeight = 3600;
constexpr int kTreeWidth = 3015;
constexpr int kTreeHeight = 2535;
// What the tree leaves free of the window.
constexpr int kTreeWidthMargin = 100;
constexpr int kTreeHeightMargin = 400;

void ShowClosable(int line1, int line2) {
    Displays::ShowRemark(AllTexts::GetText(line1), AllTexts::GetText(line2), "", "", AllTexts::GetText(1317),
                         "");
}

} // namespace

FormOnePrinter::FormOnePrinter(CSettings& settings, MainWindowSlots* main, QWidget* parent)
    : QWidget(parent), settings_(settings), main_(main) {
    setObjectName("FormOnePrinter");
    setWindowTitle("FormOnePrinter");
    QFont font("Arial");
    font.setPointSizeF(9.75);
    setFont(font);
    // Created before setGeometry, because resizeEvent uses TreeView without a null test.
    TreeView = new TreeModelView(TreePrinterData, this);
    TreeView->setObjectName("TreePrinterData");
    TreeView->setGeometry(0, 0, Displays::FromTwips(kTreeWidth), Displays::FromTwips(kTreeHeight));
    // Library nodes are dropped here; the right button and a double-click run the node's entries.
    TreeView->setAcceptDrops(true);
    TreeView->viewport()->setAcceptDrops(true);
    // Mouse and drag events of an item view arrive at its viewport, so the filter is installed
    // there and not on the view.
    TreeView->viewport()->installEventFilter(this);
    setGeometry(Displays::FromTwips(kDesignLeft), Displays::FromTwips(kDesignTop),
                Displays::FromTwips(kDesignWidth), Displays::FromTwips(kDesignHeight));
}

// Can run again for the same window: resetting unloaded_ lets the next close save and release once
// more. The link values are prepared outside the try block, so an exception from there reaches the
// caller, while later ones are reported here.
void FormOnePrinter::Initialize(int16_t piNetworkNumber) {
    LocalSettings = &settings_;
    LocalComm = &settings_.AffectAllValuesForComm(piNetworkNumber);
    ErrorMng::FailureScope scope;
    try {
        GlobalNetworkPrinterIndex = piNetworkNumber;
        unloaded_ = false;
        const CPrinterNetwork& printer = settings_.ThePrinterNetwork.Item(piNetworkNumber);
        // -1 stands for no slot. Form_Unload compares this copy with the entry to see whether the
        // entry still belongs to this window.
        slot_ = printer.bDisplayed ? printer.iDocumentNumber : int16_t{-1};
        QWidget* frame = WindowFrame::Of(this);
        // Of gives the window itself when it has no frame; its flags and size then stay as they
        // are.
        if (frame != this) {
            // A tool window of the window area: a title and a close box, nothing to minimise.
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            frame->resize(Displays::FromTwips(kDesignWidth), Displays::FromTwips(kDesignHeight));
        }
        ScreenPlacement::Load(frame, GetPlacementSection(), "Left", "Top", "Width", "Height");
        // Both stay hidden until ShowAfterReadBack, so the window does not appear while replies
        // are still coming in.
        frame->hide();
        hide();
        InitializeTitle();
        TreePrinterData.Clear();
        TreeView->Rebuild();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("32000", "", "");
    }
}

void FormOnePrinter::InitializeTitle() {
    setWindowTitle(
        AllTexts::ToDisplay(SavedObject::PrinterDisplayName(GlobalNetworkPrinterIndex, settings_)));
    TreeView->setAccessibleName(windowTitle());
}

// Link and printer name together select the section, so two printers on different links keep
// separate places even under one name. Loading and saving must both use this method to meet in the
// same section.
std::string FormOnePrinter::GetPlacementSection() const {
    CPrinterNetwork& printer = settings_.ThePrinterNetwork.Item(GlobalNetworkPrinterIndex);
    return "FormOnePrinter-" + printer.TheComm.StringToDisplay() + printer.stPrinterName;
}

// Chooses the parser by request name and adds the result to the tree. A name that matches none
// leaves the tree as it is and returns true.
bool FormOnePrinter::FillTreeWithEscZxx(std::string& pDataxx, const std::string& pstTypeCommand) {
    ClassTVLCommandCommon record;
    if (pstTypeCommand == PrinterReadBack::kZ9) {
        // The group reply starts a new tree, so whatever an earlier read-back left is dropped
        // before nodes are added.
        TreePrinterData.Clear();
        SavedObject::SetTreeKeyPrefix("");
        record.GetCollectionAll(pDataxx, 0, 0);
        // The record ends with this call, so the number is kept in a member for the later variable
        // reply.
        groupNetworkNumber_ = record.iNetworkNumber;
        SavedObject::Tree_AddPrinterDataFromZ9(TreePrinterData, settings_, record, "", "");
        settings_.ThePrinterNetwork.Item(GlobalNetworkPrinterIndex).stPrinterModel = record.stModel;
        return true;
    }
    if (pstTypeCommand == PrinterReadBack::kZH) {
        record.GetCollectionAll_ZH(pDataxx);
        return SavedObject::Tree_AddObjectsFromZH(TreePrinterData, settings_, "", record, "", "");
    }
    if (pstTypeCommand == PrinterReadBack::kZF || pstTypeCommand == PrinterReadBack::kZA ||
        pstTypeCommand == PrinterReadBack::kZV) {
        // The older separate lists go through the same tree function as the object list, but its
        // result is dropped: they never return false.
        record.GetCollectionAll_OLD_ESC_Zxx(pDataxx, pstTypeCommand);
        SavedObject::Tree_AddObjectsFromZH(TreePrinterData, settings_, "", record, "", "");
        return true;
    }
    if (pstTypeCommand == PrinterReadBack::kZX) {
        if (!record.GetCollectionAllVariables(pDataxx, 1)) {
            ShowClosable(2512, 2608);
            return true;
        }
        SavedObject::Tree_AddVariablesFromZXZY(TreePrinterData, settings_, record, true, "", "");
        // The dump carries no number of its own: the group reply of the same read-back tells which
        // printer answered.
        record.iNetworkNumber = groupNetworkNumber_;
        // Checked after the variables were added, so a mismatch only warns and the tree keeps
        // them.
        if (!record.IsNetworkNumberTheSame(kRequestNetworkFlag, kRequestNetworkNumber))
            ShowClosable(2511, 2510);
        return true;
    }
    if (pstTypeCommand == PrinterReadBack::kZY) {
        // A dump that cannot be read adds nothing and shows no message here.
        if (record.GetCollectionAllVariables(pDataxx, 0))
            SavedObject::Tree_AddVariablesFromZXZY(TreePrinterData, settings_, record, false, "", "");
        return true;
    }
    return true;
}

// Sorting precedes Rebuild so that the view takes over the final order, and the first entry is
// selected only once the view holds the new nodes.
void FormOnePrinter::ShowAfterReadBack() {
    TreePrinterData.SetSorted(nullptr, true);
    TreeView->Rebuild();
    if (main_)
        main_->ShowChild(this);
    else
        show();
    WindowFrame::Of(this)->show();
    WindowFrame::Of(this)->raise();
    activateWindow();
    TreeView->setFocus();
    TreeView->SelectFirst();
    SavedObject::Tree_AfterFill(TreePrinterData);
}

// The margins stay free at the right and at the bottom. At the design size of 4770 by 3600 twips
// the tree gets 4670 by 3200; max stops a window smaller than the margins from giving a negative
// size.
void FormOnePrinter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int treeWidth = std::max(0, width() - Displays::FromTwips(kTreeWidthMargin));
    const int treeHeight = std::max(0, height() - Displays::FromTwips(kTreeHeightMargin));
    TreeView->setGeometry(0, TreeView->y(), treeWidth, treeHeight);
}

void FormOnePrinter::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

// Runs once per Initialize: an index of 0 means no printer was set, and unloaded_ stops a second
// close. The release at the end lies outside the try block, so the slot is given up even when
// saving the placement failed.
void FormOnePrinter::Form_Unload() {
    if (unloaded_ || GlobalNetworkPrinterIndex <= 0) return;
    unloaded_ = true;
    ErrorMng::FailureScope scope;
    try {
        ScreenPlacement::Save(WindowFrame::Of(this), GetPlacementSection(), "left", "Top", "Width", "Height");
        CPrinterNetwork& printer = settings_.ThePrinterNetwork.Item(GlobalNetworkPrinterIndex);
        // Only while the entry still names this window: another window may show the printer now.
        if (printer.iDocumentNumber == slot_) {
            printer.bDisplayed = false;
            printer.iDocumentNumber = -1;
        }
    } catch (const std::exception&) {
    }
    if (main_) main_->ReleasePrinterSlot(slot_, this);
}
