/*
 * Lets the user pick a stored printer image from a folder, then adds it to a printer or restores
 * the printer from it. ImportPrinterImage::Run drives the sequence: it creates the dialog, calls
 * InitialiseDialog, shows it modal and reads the public result members once it has closed. Inside
 * the dialog, RefreshPrinterMemories fills the list from the folder field, a pick enables the two
 * action buttons, and both end in Choose, which records the job and the entry. The settings carry
 * the folder: browsing writes it there, and Run builds the source path from it.
 */
#include "app/screens/FormImportPrinterImage.h"

#include "app/core/AllTexts.h"
#include "app/core/DialogParts.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/link/PrinterConversation.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/screens/FormAllNetwork.h"
#include "app/settings/CSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// The static sits in a function, so it is built at first use and shared by all dialogs. It starts
// empty, and an empty runner lets ShowModal go on to exec().
FormImportPrinterImage::ModalRunner& modalRunner() {
    static FormImportPrinterImage::ModalRunner runner;
    return runner;
}

} // namespace

// Builds and connects the widgets and sets the texts that depend on no printer. The list stays
// empty until InitialiseDialog supplies the settings and a folder.
FormImportPrinterImage::FormImportPrinterImage(QWidget* parent) : QDialog(parent) {
    setObjectName("FormImportPrinterImage");
    setModal(true);
    const DialogParts::PrinterHeading heading = DialogParts::NewPrinterHeading(this);
    Title = heading.Title;
    TextPrinterName = heading.PrinterName;
    LabelIdentifier = heading.Identifier;
    ListPrinterImages = new QListWidget(this);
    ListPrinterImages->setObjectName("ListPrinterImages");
    LabelIdentifier->setBuddy(ListPrinterImages);
    const DialogParts::FolderBox folder = DialogParts::NewFolderBox(this);
    FrameDirectory = folder.Frame;
    TextDirectory = folder.Directory;
    CommandBrowse = folder.Browse;
    CommandBrowse->setAutoDefault(false);
    Check_WithVariables = new QCheckBox(this);
    Check_WithVariables->setObjectName("Check_WithVariables");
    CmdAddPrinterImage = new QPushButton(this);
    CmdAddPrinterImage->setObjectName("CmdAddPrinterImage");
    CmdAddPrinterImage->setAutoDefault(false);
    CmdRestorePrinterImage = new QPushButton(this);
    CmdRestorePrinterImage->setObjectName("CmdRestorePrinterImage");
    // With auto-default switched off on the other buttons, moving the focus to one of them does
    // not take the Enter key away from Restore.
    CmdRestorePrinterImage->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    QHBoxLayout* buttons =
        DialogParts::NewButtonRow(ImageEntreprise, {CmdAddPrinterImage, CmdRestorePrinterImage, cmdCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    layout->addWidget(TextPrinterName);
    layout->addWidget(LabelIdentifier);
    layout->addWidget(ListPrinterImages, 1);
    layout->addWidget(FrameDirectory);
    layout->addWidget(Check_WithVariables);
    layout->addLayout(buttons);

    connect(CommandBrowse, &QPushButton::clicked, this, [this] { CommandBrowse_Click(); });
    connect(ListPrinterImages, &QListWidget::itemSelectionChanged, this,
            [this] { ListPrinterImages_Click(); });
    connect(Check_WithVariables, &QCheckBox::clicked, this, [this] { Check_WithVariables_Click(); });
    connect(CmdAddPrinterImage, &QPushButton::clicked, this, [this] { CmdAddPrinterImage_Click(); });
    connect(CmdRestorePrinterImage, &QPushButton::clicked, this, [this] { CmdRestorePrinterImage_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // The load step.
    Software::PrepareFormLook(this, "", "");
    GlobPrinterMemoryName.clear();
    DialogParts::Caption(cmdCancel, 305);
    Title->setText(AllTexts::GetQText(2370));
    LabelIdentifier->setText(AllTexts::GetQText(2607));
    ListPrinterImages->setAccessibleName(LabelIdentifier->text());
    DialogParts::Caption(CommandBrowse, 2300);
    FrameDirectory->setTitle(AllTexts::GetQText(2153));
    TextDirectory->setAccessibleName(FrameDirectory->title());
    DialogParts::Caption(CmdAddPrinterImage, 2328);
    DialogParts::Caption(CmdRestorePrinterImage, 2321);
    DialogParts::Caption(Check_WithVariables, 526);
    CmdAddPrinterImage->setEnabled(false);
    CmdRestorePrinterImage->setEnabled(false);
    // setChecked does not emit clicked, so Check_WithVariables_Click does not run here and the
    // flag is set by hand. The two lines must agree: checked goes with false.
    Check_WithVariables->setChecked(true);
    GlobalWithoutAllVariables = false;
}

// Must run before ShowModal. The settings are kept by pointer and have to outlive the dialog.
// LocalSettings and the folder field are filled before RefreshPrinterMemories, which needs both to
// list anything.
void FormImportPrinterImage::InitialiseDialog(int16_t printerNumber, CSettings& settings) {
    DisplayConfirmed = false;
    LocalSettings = &settings;
    GlobalNetworkPrinterIndex = printerNumber;
    try {
        TextPrinterName->setText(
            AllTexts::ToDisplay(SavedObject::PrinterDisplayName(printerNumber, settings)));
    } catch (const std::exception&) {
        // No such printer: the field stays empty.
    }
    TextPrinterName->setAccessibleName(TextPrinterName->text());
    TextDirectory->setText(AllTexts::ToDisplay(settings.stImportExportFullDirectory));
    Title->setText(AllTexts::GetQText(2370));
    RefreshPrinterMemories();
}

// With no settings or an empty folder field this stops after the clearing, leaving an empty list
// and both actions disabled. The folder is taken from the field, so a caller changes the field
// first.
void FormImportPrinterImage::RefreshPrinterMemories() {
    ListPrinterImages->clear();
    CmdAddPrinterImage->setEnabled(false);
    CmdRestorePrinterImage->setEnabled(false);
    if (!LocalSettings) return;
    const std::string folder = AllTexts::FromDisplay(TextDirectory->text());
    if (folder.empty()) return;
    ClassPrinterMemory memory;
    memory.Initialize_All(*LocalSettings, "");
    ImageList images;
    memory.GetPrinterMemories("", folder, nullptr, &images);
    for (const auto& entry : images.Items) {
        // Only entries that name an image folder of this store: the import builds its source
        // folder from that name.
        std::string dataFolder;
        // Only the folder part is wanted here, so the returned title is dropped. Run splits the
        // picked entry again to get both.
        SavedObject::SplitDataIniKey(entry, dataFolder);
        if (!SavedObject::IsImageFolderName(dataFolder)) continue;
        // An image a save left incomplete says so in its own text; the entry itself is kept
        // beside it for the pick.
        auto* item = new QListWidgetItem(AllTexts::ToDisplay(ClassPrinterMemory::ImageEntryCaption(
                                             entry, FileManagement::BuildFullFileName(folder, dataFolder))),
                                         ListPrinterImages);
        // The caption can differ from the entry, so the raw entry travels in the item's data and
        // Choose reads it from there.
        item->setData(Qt::UserRole, AllTexts::ToDisplay(entry));
    }
    // Repeated after the filling, so that no selection signal raised meanwhile can leave a button
    // enabled without a pick by the user.
    CmdAddPrinterImage->setEnabled(false);
    CmdRestorePrinterImage->setEnabled(false);
}

void FormImportPrinterImage::ShowModal() {
    if (modalRunner()) {
        modalRunner()(*this);
        return;
    }
    exec();
}

// Passing an empty function brings exec() back. The old runner is moved out before the new one is
// stored, so the caller can put it back later.
FormImportPrinterImage::ModalRunner FormImportPrinterImage::SetModalRunner(ModalRunner runner) {
    ModalRunner previous = std::move(modalRunner());
    modalRunner() = std::move(runner);
    return previous;
}

// An empty result or the folder already shown leaves the list and its pick alone. Otherwise the
// field and the settings change together, because the list is read from the field while Run takes
// the folder from the settings; if they differed, the import would look in another folder than the
// one listed.
void FormImportPrinterImage::CommandBrowse_Click() {
    const std::string shown = AllTexts::FromDisplay(TextDirectory->text());
    const std::string chosen = FileManagement::BrowseForDirectory(this, AllTexts::GetText(2150), shown);
    if (chosen.empty() || chosen == shown) return;
    TextDirectory->setText(AllTexts::ToDisplay(chosen));
    if (LocalSettings) LocalSettings->stImportExportFullDirectory = chosen;
    RefreshPrinterMemories();
    if (LocalSettings) LocalSettings->SaveOneValue("stImportExportFullDirectory");
}

// A current item can remain after its selection was cleared, hence the isSelected test. This
// method only enables the buttons; RefreshPrinterMemories disables them.
void FormImportPrinterImage::ListPrinterImages_Click() {
    const QListWidgetItem* picked = ListPrinterImages->currentItem();
    if (!picked || picked->text().isEmpty() || !picked->isSelected()) return;
    CmdAddPrinterImage->setEnabled(true);
    CmdRestorePrinterImage->setEnabled(true);
}

// The flag is the inverse of the box: checked gives false, unchecked gives true.
void FormImportPrinterImage::Check_WithVariables_Click() {
    GlobalWithoutAllVariables = !Check_WithVariables->isChecked();
}

// Common end of Add and Restore. Without a current item nothing is recorded and the dialog stays
// open. The members are written before accept(), since Run reads them as soon as ShowModal
// returns.
void FormImportPrinterImage::Choose(const char* job) {
    const QListWidgetItem* picked = ListPrinterImages->currentItem();
    if (!picked) return;
    GlobalTypeJob = job;
    DisplayConfirmed = true;
    GlobPrinterMemoryName = AllTexts::FromDisplay(picked->data(Qt::UserRole).toString());
    accept();
}

void FormImportPrinterImage::CmdAddPrinterImage_Click() {
    // Run compares this job text with its own literals, as it does for the one of Restore. If only
    // one side is changed, neither job runs.
    Choose("2328");
}

void FormImportPrinterImage::CmdRestorePrinterImage_Click() {
    Choose("2321");
}

// Escape goes straight to reject() without passing here; DisplayConfirmed is then still false from
// InitialiseDialog.
void FormImportPrinterImage::cmdCancel_Click() {
    DisplayConfirmed = false;
    reject();
}

namespace ImportPrinterImage {

// Without settings, or during another conversation, it ends before showing anything. The dialog is
// a local object, so its members stay readable after it has closed.
bool Run(FormAllNetwork& list, int16_t printerNumber) {
    if (!list.LocalSettings || PrinterConversation::IsBusy()) return false;
    CSettings& settings = *list.LocalSettings;
    FormImportPrinterImage dialog(&list);
    dialog.InitialiseDialog(printerNumber, settings);
    dialog.ShowModal();
    if (!dialog.DisplayConfirmed) return false;
    std::string dataFolder;
    const std::string title = SavedObject::SplitDataIniKey(dialog.GlobPrinterMemoryName, dataFolder);
    // The folder name alone goes into the path; the picked entry passed the same check.
    if (!SavedObject::IsImageFolderName(dataFolder)) return false;
    const std::string source =
        FileManagement::BuildFullFileName(settings.stImportExportFullDirectory, dataFolder);
    // Without a main window, the status form and the progress bar are both passed on as null.
    MainWindowSlots* main = MainWindowSlots::Instance();
    QWidget* statusForm = main;
    QProgressBar* progress = main ? main->ProgressBar1 : nullptr;
    // Created after the dialog has closed, so no conversation is held while the user is still
    // choosing. It lasts until the function returns.
    PrinterConversation talking;
    ClassPrinterMemory memory;
    memory.Initialize_All(settings, "");
    // Example: the Add button stores "2328", so AddToPrinter runs; with the variables box left
    // checked, its last argument is false.
    if (dialog.GlobalTypeJob == "2328")
        memory.AddToPrinter(printerNumber, title, list.RichTextBoxTemp, statusForm, progress, source,
                            dialog.GlobalWithoutAllVariables);
    else if (dialog.GlobalTypeJob == "2321")
        memory.RestoreToPrinter(printerNumber, title, list.RichTextBoxTemp, statusForm, progress, source,
                                dialog.GlobalWithoutAllVariables);
    return false;
}

} // namespace ImportPrinterImage
