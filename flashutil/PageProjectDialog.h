// The builder of paged project files: the HEX file of the common page and of pages 1 to 27.
#pragma once

#include "flashutil/InfoDialogs.h"
#include "flashutil/LadrinSettings.h"
#include "flashutil/LadrinUi.h"
#include "flashutil/PageProject.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace ladrin {

// What the builder keeps between two openings while the utility runs.
struct BuilderState {
    bool libraryV2 = true; // "C-Lib Version 2.00 or greater": not legacy
    int browseTarget = 0;  // the page field Browse fills
};

class PageProjectDialog : public ButtonOnlyDialog {
    Q_OBJECT
  public:
    PageProjectDialog(LadrinUi& ui, LadrinStore& store, LadrinSettings& settings, BuilderState& state,
                      QWidget* owner = nullptr);

    QLineEdit* pageField(int page) const { return fields_[static_cast<std::size_t>(page)]; }
    QCheckBox* libraryBox() const { return library_; }

    void browse();
    void writeFile();
    void inputFile();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setLibraryV2(bool on);

    LadrinUi& ui_;
    LadrinStore& store_;
    LadrinSettings& settings_;
    BuilderState& state_;
    std::array<QLineEdit*, kPageCount> fields_{};
    QCheckBox* library_ = nullptr;
};

} // namespace ladrin
