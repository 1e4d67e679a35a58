// A modal chooser of one file: a drive list, a folder list and a file list filtered by a
// pattern. After it closes the caller reads FileSelected (empty when cancelled) and DirSelected.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class FormSelectFile : public QDialog {
    Q_OBJECT
  public:
    explicit FormSelectFile(QWidget* parent = nullptr);

    // Prepares the window before the caller shows it: a file's full name opens its folder; a
    // non-empty pattern replaces "*.*"; keepFolder leaves only the files of that folder to choose.
    void InitialiseForm(const std::string& path, const std::string& pattern, bool keepFolder);

    std::string GlobExtension = "*.*";
    std::string FileSelected;
    std::string DirSelected;

    // The folder the lists show, ending in "/".
    const std::string& CurrentFolder() const { return folder_; }

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* LabelSelectAFile = nullptr;
    QPushButton* CmdYES = nullptr;
    QPushButton* ImageCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;

    void done(int result) override;

  private:
    void RefreshCaptions();
    // Fails (pending failure) when the folder cannot be listed.
    bool SetFolder(const std::string& folder);
    void DriveChange();
    void FolderChange(QListWidgetItem* item);
    void FillFiles();
    void Choose();

    std::string folder_;
};
