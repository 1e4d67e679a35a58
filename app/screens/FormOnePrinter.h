// The window of one configured printer: a tree of what the printer reported (status or current
// format, model, versions, counters, stored formats, graphics and fonts, system and mechanical
// variables). It never talks to the printer itself: the read-back of the printer list hands it
// one reply after the other (FillTreeWithEscZxx) and then shows it.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/objects/TreeModel.h"

#include <QWidget>

#include <cstdint>
#include <string>

class CSettings;
class ClassComm;
class TreeModelView;
class frmMain;

class FormOnePrinter : public QWidget, public PrinterScreen {
    Q_OBJECT
  public:
    // main may be null (tests): the window then only keeps its printer entry up to date.
    FormOnePrinter(CSettings& settings, frmMain* main, QWidget* parent = nullptr);

    QWidget* Window() override { return this; }
    void Initialize(int16_t piNetworkNumber) override;
    void InitializeTitle();
    std::string GetPlacementSection() const;
    // One complete reply and its request name; false only for an object list the tree could not
    // take (the read-back then asks for the older separate lists).
    bool FillTreeWithEscZxx(std::string& pDataxx, const std::string& pstTypeCommand);
    // After a read-back: top level sorted, window shown with the focus, first entry selected.
    void ShowAfterReadBack();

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

  private:
    // The frame the window area put the window in, else the window itself.
    QWidget* Frame();
    void Form_Unload();

    CSettings& settings_;
    frmMain* main_;
    int16_t slot_ = -1;
    int16_t groupNetworkNumber_ = 0; // as the last group reply reported it
    bool unloaded_ = false;
};
