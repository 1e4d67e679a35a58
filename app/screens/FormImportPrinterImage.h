// The small modal dialog that lists the printer images of a folder and lets the user pick one to
// add to a printer or to restore the printer from, with or without the variables. It only
// collects the choice in its public members; the caller initialises it, shows it modal
// (ShowModal), reads the members and drops it. Listing a folder never writes into it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class CSettings;
class FormAllNetwork;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FormImportPrinterImage : public QDialog {
    Q_OBJECT
  public:
    explicit FormImportPrinterImage(QWidget* parent = nullptr);

    void InitialiseDialog(int16_t printerNumber, CSettings& settings);
    // Lists the folder of the folder field again; Add and Restore wait for a new pick.
    void RefreshPrinterMemories();
    void ShowModal();

    void CommandBrowse_Click();
    void ListPrinterImages_Click();
    void Check_WithVariables_Click();
    void CmdAddPrinterImage_Click();
    void CmdRestorePrinterImage_Click();
    void cmdCancel_Click();

    bool DisplayConfirmed = false;
    std::string GlobPrinterMemoryName;
    std::string GlobalTypeJob;
    bool GlobalWithoutAllVariables = false;
    int16_t GlobalNetworkPrinterIndex = 0;
    CSettings* LocalSettings = nullptr;

    QLabel* Title = nullptr;
    QLineEdit* TextPrinterName = nullptr;
    QLabel* LabelIdentifier = nullptr;
    QListWidget* ListPrinterImages = nullptr;
    QGroupBox* FrameDirectory = nullptr;
    QLineEdit* TextDirectory = nullptr;
    QPushButton* CommandBrowse = nullptr;
    QCheckBox* Check_WithVariables = nullptr;
    QPushButton* CmdAddPrinterImage = nullptr;
    QPushButton* CmdRestorePrinterImage = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;

    // Tests: while set, ShowModal hands the dialog to the runner (which plays the user) instead of
    // running it modal. Returns the runner set before.
    using ModalRunner = std::function<void(FormImportPrinterImage&)>;
    static ModalRunner SetModalRunner(ModalRunner runner);

  private:
    void Choose(const char* job);
};

namespace ImportPrinterImage {
// The import of the printer list: the dialog, then an add or a restore of the picked image to
// the printer, through the list window's buffer. Always false.
bool Run(FormAllNetwork& list, int16_t printerNumber);
} // namespace ImportPrinterImage
