// The editor of one printer command text: a format, customised data or a saved variables file,
// from the object library or from a printer. It edits the text in its editable form, previews
// a format, saves it (in place or under another name) or sends it back to its printer. No edit
// is lost: a save replaces the file only once the new text is complete, and closing a changed
// text asks first.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/editor/FileTextForm.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/EditorSlots.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class CSettings;
class ClassComm;
class FormatPreviewPane;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The text pane: bytes shown one character each. Enter ends a line as the text's lines end.
class FormatTextPane : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit FormatTextPane(QWidget* parent = nullptr);
    void SetBytes(const std::string& bytes);
    std::string Bytes() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool crLineEnds_ = false;
};

class FormEditFormat : public QWidget, public EditorScreen, public FormatEditorEntries {
    Q_OBJECT
  public:
    // settings: the program's settings, the ones the openers hand in again.
    explicit FormEditFormat(CSettings& settings, QWidget* parent = nullptr);
    ~FormEditFormat() override;

    static std::unique_ptr<EditorScreen> Make(MainWindowSlots& main);
    static constexpr const char* kPlacementSection = "FormEditFormat";
    // Design size of the window, in twips.
    static constexpr int kDesignWidth = 8955;
    static constexpr int kDesignHeight = 6720;

    QWidget* Window() override { return this; }
    ClassFormatCommon& cTheFormat() override { return format_; }
    void Initialize_EditFormat(const std::string& pstTheFormatName, const std::string& pstFullFileNameHD,
                               CSettings& pLocalSettings, int16_t piNetworkNumber,
                               bool pbItsACustomizedData) override;
    void Initialize_EditVariables(const std::string& pstFullFileNameHD, CSettings& pLocalSettings,
                                  int16_t piNetworkNumber) override;
    void ManageThePreview(const std::string& lstFormatText) override;
    int16_t GetAndDisplayPreview(const std::string& pstFullFileNameSrc) override;
    void ManageTheEdit(const std::string& lstFormatText) override;
    void ChangeTheVariables(int32_t pTypeVariable) override;
    void ViewTheFormat() override;
    void TipDisplayImage() override;
    void ChangeTheFormat();
    void SavePositions();

    // The buttons' actions.
    void Refresh();
    void Save();
    void SaveAs();
    void Send();
    void Print();

    int16_t GlobalNetworkPrinter = 0;
    bool bEnableEdit = false;
    bool bEnablePreview = false;
    bool iSavePositions = false;

    QLineEdit* Title = nullptr;
    QLineEdit* FullFileNameInfo = nullptr;
    QCheckBox* CheckFormatModified = nullptr;
    FormatTextPane* RichText = nullptr;
    FormatPreviewPane* Preview = nullptr;
    QGroupBox* FrameCmdPreview = nullptr;
    QCheckBox* CheckEdit = nullptr;
    QCheckBox* CheckPreview = nullptr;
    QPushButton* CmdRefreshPreview = nullptr;
    QLineEdit* TxtProperties = nullptr;
    QPushButton* CmdSend = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSaveas = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowText(int titleText, bool editable);
    void SetTitle(int titleText);
    void ArrangePanes();
    void PaneChoiceClicked();
    void DisplaySizeLine(bool withPrintArea);
    void LoadPositions();
    // The converted text for the file written whole at the path; false after a 407 box.
    bool WriteConverted(const std::string& path, const std::string& bytes);
    // The bytes to write for the pane's text; false when the conversion refused it.
    bool PrepareForFile(std::string& bytes);
    // After a text was shown for editing: what it was read from, for the file form.
    void RememberShownText();
    void CloseConfirmed();

    ClassFormatCommon format_;
    FileTextForm fileForm_;
    std::optional<std::string> textRead_; // handed to ManageTheEdit, until it is shown
    CSettings* settings_ = nullptr;
    ClassComm* comm_ = nullptr;
    bool loading_ = false;
    bool closeConfirmed_ = false;
    bool sized_ = false;
};
