// The window the program opens for the format editor and the object viewer while it has no
// editor: the text of a format, variables or object file shown read-only.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/EditorSlots.h"

#include <QWidget>

#include <memory>

// One widget serves callers through three interfaces: as a screen, as a format editor and as an
// object viewer. The format entries work on the text held in format_, while the viewer entries
// keep a name and a path and read the file when ViewTheFont is called.
class QLabel;
class QPlainTextEdit;

// QWidget has to stay the first base: Qt's meta-object compiler expects the QObject side first
// when a class has several bases.
class ReadOnlyTextView : public QWidget,
                         public EditorScreen,
                         public FormatEditorEntries,
                         public ObjectViewerEntries {
    Q_OBJECT
  public:
    explicit ReadOnlyTextView(QWidget* parent = nullptr);

    static std::unique_ptr<EditorScreen> Make(MainWindowSlots& main);

    QWidget* Window() override { return this; }

    ClassFormatCommon& cTheFormat() override { return format_; }
    void Initialize_EditFormat(const std::string& formatName, const std::string& formatFile, CSettings& settings,
                               int16_t printerNumber, bool pbItsACustomizedData) override;
    void Initialize_EditVariables(const std::string& variablesFile, CSettings& settings,
                                  int16_t printerNumber) override;
    // A text view has no preview, so these entries accept the call and do nothing; the next one
    // answers 0.
    void ManageThePreview(const std::string&) override {}
    int16_t GetAndDisplayPreview(const std::string&) override { return 0; }
    void ManageTheEdit(const std::string& text) override;
    void ChangeTheVariables(int32_t variableKind) override;
    void ViewTheFormat() override;
    void TipDisplayImage() override {}

    void Initialize(const std::string& name, const std::string& file) override;
    void ViewTheFont() override;

    // Both are created in the constructor with this window as parent, so Qt deletes them with it.
    QPlainTextEdit* TextView = nullptr;
    QLabel* SizeLabel = nullptr;

  private:
    void Show(const std::string& title, const std::string& text);

    ClassFormatCommon format_;
    std::string name_;
    std::string file_;
};
