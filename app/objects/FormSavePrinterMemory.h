// The small modal dialog that asks for the title of a printer image before a printer's memory is
// saved, and, for an export, for the folder it goes to. It only collects the choice in its public
// members; the caller initialises it, shows it modal (ShowModal), reads the members and drops it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class CSettings;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FormSavePrinterMemory : public QDialog {
    Q_OBJECT
  public:
    explicit FormSavePrinterMemory(QWidget* parent = nullptr);

    // Job "Export" asks for a folder too; any other job is a save.
    void InitialiseDialog(int16_t printerNumber, CSettings& settings, const std::string& job);
    // Shows the dialog modal and returns when it closed.
    void ShowModal();

    void CommandBrowse_Click();
    void CmdYES_Click();
    void CmdNO_Click();

    bool DisplayConfirmed = false;
    std::string GlobPrinterMemoryName;
    std::string GlobDirectoryDestination;
    std::string GlobTypeJob = "Save";
    CSettings* LocalSettings = nullptr;

    QLabel* Title = nullptr;
    QLineEdit* TextPrinterName = nullptr;
    QLabel* LabelIdentifier = nullptr;
    QLineEdit* SavedDataName = nullptr;
    QGroupBox* FrameDirectory = nullptr;
    QLineEdit* TextDirectory = nullptr;
    QPushButton* CommandBrowse = nullptr;
    QPushButton* CmdYES = nullptr;
    QPushButton* CmdNO = nullptr;
    QLabel* ImageEntreprise = nullptr;

    // Tests: while set, ShowModal hands the dialog to the runner (which plays the user) instead of
    // running it modal. Returns the runner set before.
    using ModalRunner = std::function<void(FormSavePrinterMemory&)>;
    static ModalRunner SetModalRunner(ModalRunner runner);
};
