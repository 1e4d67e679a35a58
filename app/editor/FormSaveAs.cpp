/*
 * Asks for a folder and a file name for a save under another name, and writes no file itself. The
 * caller runs Initialize before showing the dialog: it fills the fields and resets the three Glob
 * results. Browse changes just the displayed folder, Save turns the fields into results and
 * closes, and Cancel empties the results. Once the dialog has closed, the caller reads
 * GlobConfirmToSave first, then GlobDirectory and GlobFileName.
 */
#include "app/editor/FormSaveAs.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/core/TextFunctions.h"
#include "platform/CodePage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormSaveAs::FormSaveAs(QWidget* parent) : QDialog(parent) {
    setObjectName("FormSaveAs");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    LabelFileName = new QLabel(this); // the children are owned by the dialog
    LabelFileName->setObjectName("LabelFileName");
    LabelFileName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextFileName = new QLineEdit(this);
    TextFileName->setObjectName("TextFileName");
    LabelFileName->setBuddy(TextFileName);
    ExtensionText = new QLabel(this);
    ExtensionText->setObjectName("ExtensionText");
    auto* frame = new QGroupBox(this);
    frame->setObjectName("FrameDirectory");
    TextDirectory = new QPlainTextEdit(frame);
    TextDirectory->setObjectName("TextDirectory");
    // Disabled so that the folder changes through Browse and not by typing. The widget also holds
    // the chosen folder: Save reads it back from here.
    TextDirectory->setEnabled(false);
    TextDirectory->setMaximumHeight(60);
    CommandBrowse = new QPushButton(frame);
    CommandBrowse->setObjectName("CommandBrowse");
    cmdSave = new QPushButton(this);
    cmdSave->setObjectName("cmdSave");
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(LabelFileName);
    nameRow->addWidget(TextFileName, 1);
    nameRow->addWidget(ExtensionText);
    layout->addLayout(nameRow);
    auto* folderRow = new QHBoxLayout(frame);
    folderRow->addWidget(TextDirectory, 1);
    folderRow->addWidget(CommandBrowse);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    buttons->addWidget(ImageEntreprise);
    layout->addLayout(buttons);

    connect(CommandBrowse, &QPushButton::clicked, this, &FormSaveAs::Browse);
    connect(cmdSave, &QPushButton::clicked, this, &FormSaveAs::Save);
    connect(cmdCancel, &QPushButton::clicked, this, &FormSaveAs::Cancel);
    Software::PrepareFormLook(this, std::string(), std::string());
}

void FormSaveAs::Initialize(const std::string& pstTheDir, const std::string& pstFileName,
                            const std::string& pstExtension) {
    // The editable field gets only the part before the dot, because Save appends the extension
    // shown beside it. The extension must therefore bring its own dot: "LABEL" and ".TXT" become
    // "LABEL.TXT".
    TextFileName->setText(AllTexts::ToDisplay(TextFunctions::TextBefore(pstFileName, ".")));
    // Folder paths are converted with the local 8-bit encoding here, in Browse and in Save, unlike
    // names, which go through AllTexts. Both directions must stay paired or accented paths would
    // change.
    TextDirectory->setPlainText(QString::fromLocal8Bit(pstTheDir.c_str()));
    LabelFileName->setText(AllTexts::ToDisplay(AllTexts::GetText(2591) + ": "));
    TextFileName->setAccessibleName(LabelFileName->text());
    ExtensionText->setText(AllTexts::ToDisplay(platform::toUpper(pstExtension)));
    findChild<QGroupBox*>("FrameDirectory")->setTitle(AllTexts::GetQText(2592));
    TextDirectory->setAccessibleName(AllTexts::GetQText(2592));
    const std::pair<QPushButton*, int> captions[] = {
        {CommandBrowse, 2300}, {cmdSave, 1311}, {cmdCancel, 1305}};
    for (const auto& [button, text] : captions) {
        button->setText(AllTexts::GetQText(text));
        button->setAccessibleName(button->text());
    }
    // Closing the window by its title bar does not pass through Cancel, so this reset is what
    // makes that case read as not confirmed.
    GlobFileName.clear();
    GlobDirectory.clear();
    GlobConfirmToSave = false;
}

void FormSaveAs::Browse() {
    const std::string chosen = FileManagement::BrowseForDirectory(
        this, AllTexts::GetText(2150), TextDirectory->toPlainText().toLocal8Bit().toStdString());
    // An empty answer means that no folder was chosen, and the one displayed stays.
    if (!chosen.empty()) TextDirectory->setPlainText(QString::fromLocal8Bit(chosen.c_str()));
}

void FormSaveAs::Save() {
    // Blanks are trimmed before the extension is joined, otherwise they would end up inside the
    // name: "LABEL  " gives "LABEL.TXT".
    const std::string name = TextFunctions::TrimTrailingBlanks(AllTexts::FromDisplay(TextFileName->text())) +
                             AllTexts::FromDisplay(ExtensionText->text());
    const std::string folder = TextDirectory->toPlainText().toLocal8Bit().toStdString();
    // Cleared before the question, so that answering no leaves the dialog open with nothing
    // confirmed.
    GlobConfirmToSave = false;
    // Replacing is only confirmed here: the old file stays until the caller has written the new
    // text whole, so a failed save loses nothing.
    if (FileManagement::FileExistsInDirectory(folder, name) &&
        !Displays::AskYesNo(AllTexts::GetText(2593), AllTexts::GetText(900)))
        return;
    // The results are filled before accept(), which ends the modal run and hands control back to
    // the caller.
    GlobDirectory = folder;
    GlobFileName = name;
    GlobConfirmToSave = true;
    accept();
}

void FormSaveAs::Cancel() {
    GlobFileName.clear();
    GlobDirectory.clear();
    GlobConfirmToSave = false;
    reject();
}
