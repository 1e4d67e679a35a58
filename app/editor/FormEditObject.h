// The read-only viewer of one font or graphic command file of the object library: the file's
// bytes as text (every control byte as its visible picture), its path and its size.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/objects/ClassFont.h"
#include "app/objects/EditorSlots.h"

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FormEditObject : public QWidget, public EditorScreen, public ObjectViewerEntries {
    Q_OBJECT
  public:
    explicit FormEditObject(QWidget* parent = nullptr);
    ~FormEditObject() override;

    static std::unique_ptr<EditorScreen> Make(MainWindowSlots& main);

    QWidget* Window() override { return this; }
    void Initialize(const std::string& pstTheName, const std::string& pstFullFileName) override;
    void ViewTheFont() override;

    // The placement section of the window.
    static constexpr const char* kPlacementSection = "FormEditObject";
    // Size of a first opening, in pixels.
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;

    QLineEdit* Title = nullptr;
    QLineEdit* FullFileNameInfo = nullptr;
    QPlainTextEdit* RichText = nullptr;
    QLineEdit* TxtProperties = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* ImageEntreprise = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void SavePlacement();
    void LoadPlacement();

    ClassFont cGlobalObject;
    bool sized_ = false;
};
