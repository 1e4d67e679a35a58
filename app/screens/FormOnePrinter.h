// The window of one configured printer: a tree of what the printer reported (status or current
// format, model, versions, counters, stored formats, graphics and fonts, system and mechanical
// variables). It never talks to the printer itself: the read-back of the printer list hands it
// one reply after the other (FillTreeWithEscZxx) and then shows it.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/objects/TreeModel.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSettings;
class ClassComm;
class QMenu;
class TreeModelView;
class MainWindowSlots;

class FormOnePrinter : public QWidget, public PrinterScreen {
    Q_OBJECT
  public:
    // main may be null (tests): the window then only keeps its printer entry up to date.
    FormOnePrinter(CSettings& settings, MainWindowSlots* main, QWidget* parent = nullptr);

    QWidget* Window() override { return this; }
    void Initialize(int16_t piNetworkNumber) override;
    void InitializeTitle();
    std::string GetPlacementSection() const;
    // One complete reply and its request name; false only for an object list the tree could not
    // take (the read-back then asks for the older separate lists).
    bool FillTreeWithEscZxx(std::string& pDataxx, const std::string& pstTypeCommand);
    // After a read-back: top level sorted, window shown with the focus, first entry selected.
    void ShowAfterReadBack();

    // The printer's actions. BuildMenu fills MenuRightClick for the selected node (each action
    // carries its id, the number of its text); false: no menu. MenuEntries holds the ids
    // (0: separator).
    bool BuildMenu();
    // Right button: the menu of the selected node at that place; other buttons do nothing.
    void TreePrinterData_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
    // Runs the entry of that id on the selected node; the printer is read again afterwards when
    // the entry changed it.
    void MenuRightClickSymbol_Click(int action);
    // The selected node's default entry, when its menu would offer it.
    void TreePrinterData_DblClick();
    // A node of the library's tree (by its key) dropped on the window: sent to this printer by
    // its own send operation. Refused while another conversation holds a printer link.
    void TreePrinterData_DragDrop(TreeModel* library, const std::string& draggedKey);
    // Makes the format the active one (and prints it); false when the link did not open.
    bool SelectAndPrintFormat(const std::string& formatName, bool print);
    // Deletes every format on the printer after the user's Yes; the reply is not examined.
    bool DeleteAllFormatsOnPrinter();

    std::vector<int> MenuEntries;
    QMenu* MenuRightClick = nullptr;

    // Opens the variable editor on one variable: printer, mechanical, the variable's name, the
    // name in its set command, its current value.
    using VariableEditorOpener =
        std::function<void(int16_t printerNumber, bool mechanical, const std::string& name,
                           const std::string& commandName, const std::string& value)>;
    static VariableEditorOpener SetVariableEditorOpener(VariableEditorOpener opener);

    CSettings* LocalSettings = nullptr;
    ClassComm* LocalComm = nullptr;
    int16_t GlobalNetworkPrinterIndex = 0;
    TreeModel TreePrinterData;
    TreeModelView* TreeView = nullptr;

    // The address the read-back's requests carry (none: the printer is reached through its own
    // link), against which the network number of its group reply is checked.
    static constexpr int16_t kRequestNetworkFlag = 0;
    static constexpr int16_t kRequestNetworkNumber = 0;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Unload();
    // One entry or one drop on the node's copies (a refresh removes the node); the seconds of the
    // refresh that must follow, 0 for none.
    double RunAction(int action, const std::string& text, const std::string& key);
    double DropNode(const TreeModel& library, const TreeNode& node);
    // True (with a message) while another conversation holds a printer link.
    static bool RefusedDuringConversation();
    void RestorePointer();

    CSettings& settings_;
    MainWindowSlots* main_;
    int16_t slot_ = -1;
    int16_t groupNetworkNumber_ = 0; // as the last group reply reported it
    bool unloaded_ = false;
};
