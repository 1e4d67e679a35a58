#include "app/library/FormDownloadTo.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/ScreenSlots.h"
#include "app/core/Software.h"
#include "app/link/CollectionVariables.h"
#include "app/link/PrinterConversation.h"
#include "app/objects/ByteBuffer.h"
#include "app/objects/ClassFirmware.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/ClassGraphic.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/objects/ScreenPlacement.h"
#include "app/settings/CSettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

namespace {

FormDownloadTo::ModalRunner& Runner() {
    static FormDownloadTo::ModalRunner runner;
    return runner;
}

QRect Twips(int left, int top, int width, int height) {
    return QRect(Displays::FromTwips(left), Displays::FromTwips(top), Displays::FromTwips(width),
                 Displays::FromTwips(height));
}

QString Q(int text) {
    return AllTexts::GetQText(text);
}

// The list window's work buffer through which request files are read, else one of our own.
ByteBuffer& WorkBuffer(MainWindowSlots* main, ByteBuffer& scratch) {
    PrinterListScreen* list = main ? main->PrinterList() : nullptr;
    ByteBuffer* buffer = list ? list->WorkBuffer() : nullptr;
    return buffer ? *buffer : scratch;
}

} // namespace

FormDownloadTo::FormDownloadTo(QWidget* parent) : QDialog(parent) {
    setObjectName("FormDownloadTo");
    resize(Displays::FromTwips(8835), Displays::FromTwips(6960));
    Title = new QPlainTextEdit(this);
    Title->setReadOnly(true);
    Title->setGeometry(Twips(0, 60, 8805, 1080));
    Title->setAccessibleName("Title");
    FullFileNameInfo = new QLabel(this);
    FullFileNameInfo->setGeometry(Twips(60, 1200, 8745, 495));
    FullFileNameInfo->setWordWrap(true);
    FrameDestination = new QGroupBox(this);
    FrameDestination->setGeometry(Twips(60, 1950, 5235, 3765));
    ListNetworkPrinters = new QListWidget(FrameDestination);
    ListNetworkPrinters->setGeometry(Twips(570, 570, 4095, 2700));
    CmdDownloadAutomatic = new QPushButton(this);
    CmdDownloadAutomatic->setGeometry(Twips(5730, 2340, 2745, 945));
    CmdDownloadManual = new QPushButton(this);
    CmdDownloadManual->setGeometry(Twips(5745, 3645, 2745, 945));
    Option__WithVariables = new QRadioButton(this);
    Option__WithVariables->setGeometry(Twips(5400, 4920, 3375, 375));
    Option__WithoutVariables = new QRadioButton(this);
    Option__WithoutVariables->setGeometry(Twips(5400, 5280, 3495, 255));
    cmdOK = new QPushButton(this);
    cmdOK->setGeometry(Twips(3510, 5880, 1755, 1035));
    cmdOK->setDefault(true);
    connect(ListNetworkPrinters, &QListWidget::currentRowChanged, this,
            [this] { ListNetworkPrinters_Click(); });
    connect(CmdDownloadAutomatic, &QPushButton::clicked, this, [this] { CmdDownloadAutomatic_Click(); });
    connect(CmdDownloadManual, &QPushButton::clicked, this, [this] { CmdDownloadManual_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    Software::PrepareFormLook(this, "", "");
}

FormDownloadTo::~FormDownloadTo() = default;

FormDownloadTo::ModalRunner FormDownloadTo::SetModalRunner(ModalRunner runner) {
    ModalRunner old = std::move(Runner());
    Runner() = std::move(runner);
    return old;
}

void FormDownloadTo::ShowModal() {
    if (Runner())
        Runner()(*this);
    else
        exec();
}

void FormDownloadTo::Initialize_Download(const std::vector<std::string>& printerLines, CSettings& settings,
                                         const Objects& objects, const std::string& pstDirSrc) {
    LocalSettings = &settings;
    LocalComm = nullptr;
    Local = Objects{};
    GlobalDirectorySrc = pstDirSrc;
    cmdOK->setText(Q(305));
    FrameDestination->setTitle(Q(1517));
    ListNetworkPrinters->setAccessibleName(Q(1517));
    CmdDownloadAutomatic->setText(Q(2302));
    CmdDownloadManual->hide();
    CmdDownloadManual->setText(Q(2303));
    Option__WithVariables->setText(Q(527));
    Option__WithoutVariables->setText(Q(528));
    Option__WithVariables->hide();
    Option__WithoutVariables->hide();
    ListNetworkPrinters->clear();
    for (const std::string& line : printerLines)
        ListNetworkPrinters->addItem(AllTexts::ToDisplay(line));

    int kind = 0;
    std::string name, path;
    const std::string manualFormat = AllTexts::GetText(2335) + "(" + AllTexts::GetText(419) + ")";
    if (objects.firmware) {
        Local.firmware = objects.firmware;
        kind = 2326;
        name = objects.firmware->gstFirmwareName;
        path = objects.firmware->gstFullFileName;
        CmdDownloadManual->setText(Q(2303));
        CmdDownloadManual->show();
    } else if (objects.font) {
        Local.font = objects.font;
        kind = 2332;
        name = objects.font->FontNameWithNoSpace;
        path = objects.font->FullFileName;
        CmdDownloadAutomatic->setText(Q(2332));
    } else if (objects.format || objects.customData) {
        const bool custom = !objects.format;
        (custom ? Local.customData : Local.format) = custom ? objects.customData : objects.format;
        const ClassFormatCommon& format = custom ? *objects.customData : *objects.format;
        kind = custom ? 2335 : 2334;
        name = format.FormatNameWithNoSpace;
        path = format.FullFileName;
        CmdDownloadAutomatic->setText(Q(kind));
        CmdDownloadManual->setText(AllTexts::ToDisplay(manualFormat));
        CmdDownloadManual->show();
    } else if (objects.graphic) {
        Local.graphic = objects.graphic;
        kind = 2333;
        name = objects.graphic->GraphicNameWithNoSpace;
        path = objects.graphic->FullFileName;
        CmdDownloadAutomatic->setText(Q(2333));
    } else if (objects.mecaVariables || objects.sysVariables) {
        const bool system = !objects.mecaVariables;
        (system ? Local.sysVariables : Local.mecaVariables) =
            system ? objects.sysVariables : objects.mecaVariables;
        const CollectionVariables& variables = system ? *objects.sysVariables : *objects.mecaVariables;
        kind = system ? 2363 : 2364;
        name = variables.Name;
        path = variables.FullFileName;
        CmdDownloadAutomatic->setText(Q(kind));
    } else if (objects.printerMemory) {
        Local.printerMemory = objects.printerMemory;
        kind = 2362;
        name = ClassPrinterMemory::ImageEntryCaption(objects.printerMemory->GlobalName, pstDirSrc);
        // The image's own folder, as the entry found it.
        path = pstDirSrc;
        CmdDownloadAutomatic->setText(Q(2328));
        CmdDownloadManual->setText(Q(2321));
        CmdDownloadManual->show();
        Option__WithVariables->show();
        Option__WithoutVariables->show();
        Option__WithVariables->setChecked(true);
    }
    Title->setVisible(!name.empty());
    if (!name.empty()) Title->setPlainText(AllTexts::ToDisplay(AllTexts::GetText(kind) + ":  " + name));
    FullFileNameInfo->setVisible(!path.empty());
    FullFileNameInfo->setText(AllTexts::ToDisplay(path));
    CmdDownloadAutomatic->setAccessibleName(CmdDownloadAutomatic->text());
    CmdDownloadManual->setAccessibleName(CmdDownloadManual->text());
    Option__WithVariables->setAccessibleName(Option__WithVariables->text());
    Option__WithoutVariables->setAccessibleName(Option__WithoutVariables->text());
    cmdOK->setAccessibleName(cmdOK->text());
    CmdDownloadAutomatic->setEnabled(false);
    CmdDownloadManual->setEnabled(false);
}

int16_t FormDownloadTo::SelectedPrinter() const {
    const QListWidgetItem* item = ListNetworkPrinters->currentItem();
    if (!item || !LocalSettings) return 0;
    const int16_t number = SavedObject::GetPrinterNumberFromEntry(AllTexts::FromDisplay(item->text()));
    // Nothing falls back to another printer: the line must name a configured one.
    if (number < 1 || number > LocalSettings->ThePrinterNetwork.Count()) return 0;
    return number;
}

void FormDownloadTo::ListNetworkPrinters_Click() {
    const bool chosen = SelectedPrinter() != 0;
    CmdDownloadAutomatic->setEnabled(chosen);
    CmdDownloadManual->setEnabled(chosen);
}

void FormDownloadTo::CmdDownloadAutomatic_Click() {
    Download(true);
}

void FormDownloadTo::CmdDownloadManual_Click() {
    Download(false);
}

void FormDownloadTo::cmdOK_Click() {
    SavePlacement();
    reject();
}

void FormDownloadTo::SavePlacement() {
    ErrorMng::FailureScope scope;
    ScreenPlacement::Save(this, "FormDownloadTo", "Left", "Top", "Width", "Height");
}

void FormDownloadTo::Download(bool automatic) {
    const int16_t number = SelectedPrinter();
    if (number == 0 || !LocalSettings) return;
    if (PrinterConversation::IsBusy()) {
        // Another conversation holds a link: nothing may be sent now.
        Displays::ShowRemark(AllTexts::GetText(1317), "", "", "", AllTexts::GetText(1317), "");
        return;
    }
    const bool withoutAllVariables = !Option__WithVariables->isChecked();
    GlobalNetworkPrinter = number;
    LocalComm = &LocalSettings->AffectAllValuesForComm(number);
    SavePlacement();
    accept();
    MainWindowSlots* main = MainWindowSlots::Instance();
    QProgressBar* progress = main ? main->ProgressBar1 : nullptr;
    ClassGeneralComm* general = LocalSettings->TheCommGeneral.get();
    if (main) main->setCursor(Qt::WaitCursor);
    ByteBuffer scratch;
    try {
        PrinterConversation talking;
        if (Local.customData || Local.format) {
            ClassFormatCommon& format = Local.customData ? *Local.customData : *Local.format;
            if (automatic) {
                if (format.PrepareTextFromFile(0))
                    format.SendTheFormat(1, main, progress, LocalComm, general, 0);
            } else {
                format.SendTheFormat(1, main, progress, LocalComm, general, 1);
            }
        } else if (Local.firmware) {
            Local.firmware->SendAFirmware(automatic ? 1 : 0, main, progress, LocalComm, general);
        } else if (Local.font) {
            if (automatic) Local.font->SendTheFont(1, main, progress, LocalComm, general);
        } else if (Local.graphic) {
            if (automatic) Local.graphic->SendTheGraphic(1, main, progress, LocalComm, general);
        } else if (Local.mecaVariables || Local.sysVariables) {
            // The variables of an image go as a replay sends them, so a variable kept out of
            // every replay (a network address) never reaches another printer this way either.
            if (automatic) {
                const bool system = !Local.mecaVariables;
                ClassPrinterMemory replay;
                replay.Initialize_All(*LocalSettings, "");
                replay.SendImageVariables(number,
                                          (system ? Local.sysVariables : Local.mecaVariables)->FullFileName,
                                          system, WorkBuffer(main, scratch), main, progress);
            }
        } else if (Local.printerMemory) {
            ByteBuffer& buffer = WorkBuffer(main, scratch);
            ClassPrinterMemory& image = *Local.printerMemory;
            if (automatic)
                image.AddToPrinter(number, image.GlobalName, buffer, main, progress, GlobalDirectorySrc,
                                   withoutAllVariables);
            else
                image.RestoreToPrinter(number, image.GlobalName, buffer, main, progress, GlobalDirectorySrc,
                                       withoutAllVariables);
        }
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("2551", "", "");
    }
    if (main) main->unsetCursor();
}
