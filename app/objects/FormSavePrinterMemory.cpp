#include "app/objects/FormSavePrinterMemory.h"

#include "app/core/AllTexts.h"
#include "app/core/DialogParts.h"
#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/core/TimeModule.h"
#include "app/objects/SavedObject.h"
#include "app/settings/CSettings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// Holds the one runner shared by all dialogs of this class. It starts empty, which makes ShowModal
// run the real dialog, and it is created on first use.
FormSavePrinterMemory::ModalRunner& modalRunner() {
    static FormSavePrinterMemory::ModalRunner runner;
    return runner;
}

} // namespace

FormSavePrinterMemory::FormSavePrinterMemory(QWidget* parent) : QDialog(parent) {
    setObjectName("FormSavePrinterMemory");
    setModal(true);
    const DialogParts::PrinterHeading heading = DialogParts::NewPrinterHeading(this);
    Title = heading.Title;
    TextPrinterName = heading.PrinterName;
    LabelIdentifier = heading.Identifier;
    SavedDataName = new QLineEdit(this);
    SavedDataName->setObjectName("SavedDataName");
    LabelIdentifier->setBuddy(SavedDataName);
    const DialogParts::FolderBox folder = DialogParts::NewFolderBox(this);
    FrameDirectory = folder.Frame;
    TextDirectory = folder.Directory;
    CommandBrowse = folder.Browse;
    CmdYES = new QPushButton(this);
    CmdYES->setObjectName("CmdYES");
    CmdYES->setDefault(true);
    CmdNO = new QPushButton(this);
    CmdNO->setObjectName("CmdNO");
    // Without this, the button would become the default one on getting the focus, and Enter would
    // cancel; now Enter goes on meaning yes.
    CmdNO->setAutoDefault(false);
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    QHBoxLayout* buttons = DialogParts::NewButtonRow(ImageEntreprise, {CmdYES, CmdNO});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    layout->addWidget(TextPrinterName);
    layout->addWidget(LabelIdentifier);
    layout->addWidget(SavedDataName);
    layout->addWidget(FrameDirectory);
    layout->addLayout(buttons);

    // Passing this as the context ties the connections to the dialog, so they end with it.
    connect(CommandBrowse, &QPushButton::clicked, this, [this] { CommandBrowse_Click(); });
    connect(CmdYES, &QPushButton::clicked, this, [this] { CmdYES_Click(); });
    connect(CmdNO, &QPushButton::clicked, this, [this] { CmdNO_Click(); });

    // The load step.
    Software::PrepareFormLook(this, "", "");
    DialogParts::Caption(CmdYES, 304);
    DialogParts::Caption(CmdNO, 305);
    DialogParts::Caption(CommandBrowse, 2300);
    Title->setText(AllTexts::GetQText(2314));
    LabelIdentifier->setText(AllTexts::GetQText(1312));
    SavedDataName->setAccessibleName(LabelIdentifier->text());
    FrameDirectory->setTitle(AllTexts::GetQText(2153));
    TextDirectory->setAccessibleName(FrameDirectory->title());
}

// Keeps a pointer to the settings for CommandBrowse_Click, so they must outlive the dialog's use.
void FormSavePrinterMemory::InitialiseDialog(int16_t printerNumber, CSettings& settings,
                                             const std::string& job) {
    // Cleared here because Esc and the window's close button reject without passing through
    // CmdNO_Click.
    DisplayConfirmed = false;
    LocalSettings = &settings;
    try {
        const CPrinterNetwork& printer = settings.ThePrinterNetwork.Item(printerNumber);
        // The suggested title is the printer's name, a hyphen and the current time as text; the
        // user may change it.
        SavedDataName->setText(
            AllTexts::ToDisplay(printer.stPrinterName + "-" + TimeModule::GetNowLongText()));
        TextPrinterName->setText(
            AllTexts::ToDisplay(SavedObject::PrinterDisplayName(printerNumber, settings)));
    } catch (const std::exception&) {
        // No such printer: the fields stay empty.
    }
    TextPrinterName->setAccessibleName(TextPrinterName->text());
    // The match is exact, and any other word is taken as a save, which needs no folder and hides
    // its frame.
    if (job == "Export") {
        FrameDirectory->show();
        TextDirectory->setText(AllTexts::ToDisplay(settings.stImportExportFullDirectory));
        Title->setText(AllTexts::GetQText(2369));
        GlobTypeJob = "Export";
    } else {
        FrameDirectory->hide();
        GlobTypeJob = "Save";
    }
    SavedDataName->setFocus();
}

// Both ways return only after the choice is made, so the caller reads the members in the same
// manner.
void FormSavePrinterMemory::ShowModal() {
    if (modalRunner()) {
        modalRunner()(*this);
        return;
    }
    exec();
}

// Giving back the previous runner lets a test restore it afterwards; an empty runner brings back
// the real dialog.
FormSavePrinterMemory::ModalRunner FormSavePrinterMemory::SetModalRunner(ModalRunner runner) {
    ModalRunner previous = std::move(modalRunner());
    modalRunner() = std::move(runner);
    return previous;
}

void FormSavePrinterMemory::CommandBrowse_Click() {
    const std::string chosen = FileManagement::BrowseForDirectory(
        this, AllTexts::GetText(2150), AllTexts::FromDisplay(TextDirectory->text()));
    // An empty result means no folder was chosen, and both the box and the settings stay as they
    // were.
    if (chosen.empty()) return;
    TextDirectory->setText(AllTexts::ToDisplay(chosen));
    if (!LocalSettings) return;
    // The value goes into the settings first, because the save call is given only its name. It is
    // stored at once, so it remains even if the dialog is then cancelled.
    LocalSettings->stImportExportFullDirectory = chosen;
    LocalSettings->SaveOneValue("stImportExportFullDirectory");
}

void FormSavePrinterMemory::CmdYES_Click() {
    // An empty title is allowed; any other must make a valid index entry.
    const std::string typed = AllTexts::FromDisplay(SavedDataName->text());
    std::string title;
    // A text of spaces alone counts as empty: it skips the cleaning and gives an empty title.
    if (typed.find_first_not_of(' ') != std::string::npos) {
        const auto cleaned = SavedObject::CleanTypedName(typed, SavedObject::TypedName::Title);
        // A name that cannot be cleaned brings a remark and leaves the dialog open for another
        // try.
        if (!cleaned) {
            Displays::ShowRemark(AllTexts::GetText(2621), "", "", "", "", "");
            return;
        }
        title = *cleaned;
    }
    if (GlobTypeJob == "Export") {
        const std::string folder = AllTexts::FromDisplay(TextDirectory->text());
        // Creation is tried only if the folder is missing; if that fails too, the dialog stays
        // open and nothing is confirmed.
        if (!FileManagement::DirectoryExists(folder) && !FileManagement::CreateDirectoryTree(folder)) {
            Displays::ShowRemark(AllTexts::GetText(2154), folder, "", "", "", "");
            return;
        }
        GlobDirectoryDestination = folder;
    }
    // Reached only when all checks have passed, so a confirmed dialog holds a checked title and,
    // for an export, an existing folder.
    DisplayConfirmed = true;
    GlobPrinterMemoryName = title;
    accept();
}

void FormSavePrinterMemory::CmdNO_Click() {
    DisplayConfirmed = false;
    reject();
}
