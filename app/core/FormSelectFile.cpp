/*
 * A file chooser made of a folder list and a file list. folder_ and GlobExtension are the state
 * behind it: SetFolder changes the folder and refills Dir1, and FillFiles lists what matches in
 * that folder. InitialiseForm therefore sets folder and pattern first and lets DriveChange fill
 * the files last. Choose copies the result to FileSelected and DirSelected before closing. Folder
 * failures are dropped through ReportError with "32000" rather than shown.
 */
#include "app/core/FormSelectFile.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr const char* kSection = "FormSelectFile";
constexpr const char* kAllFiles = "*.*";
// On this system every folder hangs under the one root: the drive list holds it alone.
constexpr const char* kRoot = "/";

QString path(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.c_str());
}
std::string pathBytes(const QString& p) {
    return p.toLocal8Bit().toStdString();
}

// "*.*" stands for every file, whether its name has a dot or not; ";" separates patterns.
QStringList namePatterns(const std::string& pattern) {
    QStringList patterns;
    for (const QString& one : path(pattern).split(';', Qt::SkipEmptyParts)) {
        // Blanks around a pattern would become part of the match: "*.TXT; *.*" yields "*.TXT" and
        // "*".
        const QString trimmed = one.trimmed();
        patterns << (trimmed == kAllFiles ? QStringLiteral("*") : trimmed);
    }
    // An empty pattern, or one made only of ";", lists every file.
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    return patterns;
}

} // namespace

FormSelectFile::FormSelectFile(QWidget* parent) : QDialog(parent) {
    setObjectName(kSection);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    LabelSelectAFile = new QLabel(this);
    LabelSelectAFile->setObjectName("LabelSelectAFile");
    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");
    Drive1->addItem(kRoot);
    Dir1 = new QListWidget(this);
    Dir1->setObjectName("Dir1");
    File1 = new QListWidget(this);
    File1->setObjectName("File1");
    CmdYES = new QPushButton(this);
    CmdYES->setObjectName("CmdYES");
    CmdYES->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CmdYES->setDefault(true);
    ImageCancel = new QPushButton(this);
    ImageCancel->setObjectName("ImageCancel");
    ImageCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ImageCancel->setAutoDefault(false);
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelSelectAFile, 0, 0, 1, 2);
    grid->addWidget(Drive1, 1, 0);
    grid->addWidget(Dir1, 2, 0);
    grid->addWidget(File1, 1, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImageEntreprise);
    buttons->addStretch();
    buttons->addWidget(CmdYES);
    buttons->addWidget(ImageCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // activated comes only from the user's choice, also when the same entry is picked again, and
    // not from changes made by the program.
    connect(Drive1, &QComboBox::activated, this, [this] { DriveChange(); });
    connect(Dir1, &QListWidget::itemActivated, this, &FormSelectFile::FolderChange);
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    connect(CmdYES, &QPushButton::clicked, this, &FormSelectFile::Choose);
    // The cancel picture button is the one Esc presses (QDialog's reject).
    connect(ImageCancel, &QPushButton::clicked, this, &QDialog::reject);

    Software::PrepareFormLook(this, "", "");
    // Set before RefreshCaptions, which puts the pattern into the heading.
    GlobExtension = kAllFiles;
    FileSelected.clear();
    RefreshCaptions();
}

// Must run again after each change of GlobExtension, because the heading and the file list's
// accessible name contain it.
void FormSelectFile::RefreshCaptions() {
    setWindowTitle(AllTexts::ToDisplay(Displays::BuildWindowTitle("", "")));
    ImageCancel->setText(QString());
    const QString heading = AllTexts::ToDisplay(AllTexts::GetText(1422) + " (" + GlobExtension + ")");
    LabelSelectAFile->setText(heading);
    // Picture-only buttons and the file list are known to screen readers by these names.
    CmdYES->setAccessibleName(AllTexts::GetQText(304));
    ImageCancel->setAccessibleName(AllTexts::GetQText(305));
    File1->setAccessibleName(heading);
}

void FormSelectFile::InitialiseForm(const std::string& pathOrFile, const std::string& pattern,
                                    bool keepFolder) {
    // Each step on its own: a failing one is dropped, the pattern goes back to every file.
    auto run = [this](auto&& step) {
        ErrorMng::FailureScope scope;
        step();
        // "32000" shows nothing, but the result is still -1 if the step trapped a failure. A bad
        // folder thus resets the pattern, and the pattern step that follows can still set the
        // caller's.
        if (ErrorMng::ReportError("32000", "", "") != 0) {
            GlobExtension = kAllFiles;
            RefreshCaptions();
        }
    };
    run([this] { Displays::LoadFormPlacement(this, kSection, true); });
    run([&] {
        if (pathOrFile.empty()) return;
        // Without a dot the whole text is the folder. "/data/a.txt" is split and only "/data/" is
        // used; the name is not preselected. "a.txt" alone leaves an empty folder, which SetFolder
        // refuses.
        std::string folder = pathOrFile;
        std::string name;
        // A name with a dot is taken for a file, even when a folder's name holds the dot.
        if (pathOrFile.find('.') != std::string::npos)
            FileManagement::SplitFullFileName(pathOrFile, folder, name);
        SetFolder(folder);
    });
    run([&] {
        if (pattern.empty()) return;
        GlobExtension = pattern;
        RefreshCaptions();
    });
    // Clears an earlier choice, so a window that is then cancelled leaves no file name behind.
    FileSelected.clear();
    run([&] {
        // With keepFolder the user can pick only among the files of the given folder.
        Drive1->setEnabled(!keepFolder);
        Dir1->setEnabled(!keepFolder);
    });
    // Comes last because it fills the file list from the folder and pattern set above. It has a
    // FailureScope of its own, so its failures do not reach the check in `run`.
    run([this] { DriveChange(); });
}

bool FormSelectFile::SetFolder(const std::string& folder) {
    const QDir dir(path(folder));
    // Checked before anything changes: on failure folder_ and both lists keep their former
    // content.
    if (folder.empty() || !dir.exists() || !dir.isReadable()) {
        ErrorMng::Trap(ErrorMng::kFailureFile, "Path not found: " + folder);
        return false;
    }
    folder_ = pathBytes(dir.absolutePath());
    // folder_ ends in "/" from here on. "/data" becomes "/data/", while the root stays "/", which
    // the comparison with kRoot below relies on.
    if (folder_.empty() || folder_.back() != '/') folder_ += '/';
    Dir1->clear();
    if (folder_ != kRoot) Dir1->addItem(QStringLiteral(".."));
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        Dir1->addItem(sub);
    return true;
}

void FormSelectFile::DriveChange() {
    ErrorMng::FailureScope scope;
    // folder_ is empty only until a first SetFolder has succeeded; the root then serves as the
    // start.
    if (folder_.empty()) SetFolder(kRoot);
    FillFiles();
    ErrorMng::ReportError("32000", "", "");
}

void FormSelectFile::FolderChange(QListWidgetItem* item) {
    ErrorMng::FailureScope scope;
    if (!item) return;
    const QString name = item->text();
    // From "/a/b/" the entry ".." gives "/a/b/..", which cleanPath below reduces to "/a". Without
    // that the dots would stay in folder_ and grow with each step up.
    const QString target =
        name == ".." ? QDir(path(folder_)).absoluteFilePath("..") : QDir(path(folder_)).filePath(name);
    // The files are refilled only after a successful change, so the list keeps matching folder_
    // when a folder cannot be read.
    if (SetFolder(pathBytes(QDir::cleanPath(target)))) {
        update();
        FillFiles();
    }
    ErrorMng::ReportError("32000", "", "");
}

void FormSelectFile::FillFiles() {
    File1->clear();
    if (folder_.empty()) return;
    const QDir dir(path(folder_));
    for (const QString& file :
         dir.entryList(namePatterns(GlobExtension), QDir::Files, QDir::Name | QDir::IgnoreCase))
        File1->addItem(file);
}

void FormSelectFile::Choose() {
    // The window also closes with no file selected: FileSelected is then empty while DirSelected
    // still names the folder, so callers have to test the file name.
    const QListWidgetItem* item = File1->currentItem();
    FileSelected = item ? pathBytes(item->text()) : std::string();
    DirSelected = folder_;
    accept();
}

void FormSelectFile::done(int result) {
    {
        // accept and reject both end in done, so the position is stored however the window closes.
        // It is saved before QDialog::done hides the window, and the inner block drops a failure
        // of saving before closing goes on.
        ErrorMng::FailureScope scope;
        Displays::SaveFormPlacement(this, kSection);
    }
    QDialog::done(result);
}
