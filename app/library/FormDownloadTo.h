// The download dialog: one prepared object (or printer image) and a copy of the printer list;
// the user picks the printer and sends automatically or, for the kinds that offer it, manually.
// Only a line naming a configured printer enables the buttons, and nothing starts while another
// conversation holds a printer link.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSettings;
class ClassComm;
class ClassFirmware;
class ClassFont;
class ClassFormatCommon;
class ClassGraphic;
class ClassPrinterMemory;
class CollectionVariables;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

class FormDownloadTo : public QDialog {
    Q_OBJECT
  public:
    explicit FormDownloadTo(QWidget* parent = nullptr);
    ~FormDownloadTo() override;

    // The object to send: exactly one is set.
    struct Objects {
        std::shared_ptr<ClassFirmware> firmware;
        std::shared_ptr<ClassFont> font;
        std::shared_ptr<ClassFormatCommon> format;
        std::shared_ptr<ClassFormatCommon> customData;
        std::shared_ptr<ClassGraphic> graphic;
        std::shared_ptr<CollectionVariables> mecaVariables;
        std::shared_ptr<CollectionVariables> sysVariables;
        std::shared_ptr<ClassPrinterMemory> printerMemory;
    };
    void Initialize_Download(const std::vector<std::string>& printerLines, CSettings& settings,
                             const Objects& objects, const std::string& pstDirSrc);
    void ListNetworkPrinters_Click();
    void CmdDownloadAutomatic_Click();
    void CmdDownloadManual_Click();
    void cmdOK_Click();
    // The printer of the current line: 0 when the line names no configured printer.
    int16_t SelectedPrinter() const;

    // How the dialog is shown modally (tests answer it themselves).
    using ModalRunner = std::function<void(FormDownloadTo&)>;
    static ModalRunner SetModalRunner(ModalRunner runner);
    void ShowModal();

    int16_t GlobalNetworkPrinter = 0;
    ClassComm* LocalComm = nullptr; // not owned: the destination's link in the settings
    Objects Local;
    CSettings* LocalSettings = nullptr;
    std::string GlobalDirectorySrc;

    QPlainTextEdit* Title = nullptr;
    QLabel* FullFileNameInfo = nullptr;
    QGroupBox* FrameDestination = nullptr;
    QListWidget* ListNetworkPrinters = nullptr;
    QPushButton* CmdDownloadAutomatic = nullptr;
    QPushButton* CmdDownloadManual = nullptr;
    QRadioButton* Option__WithVariables = nullptr;
    QRadioButton* Option__WithoutVariables = nullptr;
    QPushButton* cmdOK = nullptr;

  private:
    void Download(bool automatic);
    void SavePlacement();
};
