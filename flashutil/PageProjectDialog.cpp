/*
 * Shows 28 path fields, one for each page, which are filled by typing, by the file chooser or from
 * a project file, and written out as a project. The caller owns the BuilderState, so the library
 * choice and the browse target outlast the dialog. Changes of the library choice go through
 * setLibraryV2, which keeps the state, the check box and the fields above page 7 in step. The
 * event filter notes which field had the focus, and browse later fills that one.
 */
#include "flashutil/PageProjectDialog.h"

#include "flashutil/TransferEngine.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

namespace ladrin {

PageProjectDialog::PageProjectDialog(LadrinUi& ui, LadrinStore& store, LadrinSettings& settings,
                                     BuilderState& state, QWidget* owner)
    : ButtonOnlyDialog(owner), ui_(ui), store_(store), settings_(settings), state_(state) {
    setWindowTitle("Build Paged Project");
    auto* grid = new QGridLayout(this);
    auto addField = [&](int page, const QString& label, int row, int column) {
        auto* l = new QLabel(label, this);
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(label);
        // Clicking Browse can take the focus from the field, so the target has to be noted when
        // the focus arrives, not when the button is pressed.
        edit->installEventFilter(this);
        l->setBuddy(edit);
        grid->addWidget(l, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        fields_[static_cast<std::size_t>(page)] = edit;
    };
    addField(0, "Common File:", 0, 0);
    // Pages run down the columns, seven to each: page 8 lands in row 1 of column 1, page 27 in row
    // 6 of column 3. Each such column takes two grid columns, for label and field.
    for (int page = 1; page < kPageCount; ++page)
        addField(page, QString("P%1:").arg(page), 1 + (page - 1) % 7, (page - 1) / 7);

    library_ = new QCheckBox("C-Lib Version 2.00 or greater", this);
    library_->setAccessibleName(library_->text());
    grid->addWidget(library_, 0, 2, 1, 4);

    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"Browse", "Write File", "Input File", "Exit"}) {
        auto* b = new QPushButton(caption, this);
        b->setAccessibleName(caption);
        // Qt makes push buttons in a dialog auto-default, so a focused one would take over the
        // default role that Exit is given below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        QString c = caption;
        if (c == "Browse") connect(b, &QPushButton::clicked, this, &PageProjectDialog::browse);
        if (c == "Write File") connect(b, &QPushButton::clicked, this, &PageProjectDialog::writeFile);
        if (c == "Input File") connect(b, &QPushButton::clicked, this, &PageProjectDialog::inputFile);
        if (c == "Exit") {
            b->setDefault(true);
            connect(b, &QPushButton::clicked, this, &QDialog::accept);
        }
    }
    grid->addLayout(buttons, 8, 0, 1, 8);

    // Called directly, because toggled is emitted only on a change: a new box is unchecked, so a
    // stored false would emit nothing and leave the upper fields enabled.
    setLibraryV2(state_.libraryV2);
    connect(library_, &QCheckBox::toggled, this, &PageProjectDialog::setLibraryV2);
}

// When the call comes from the code and changes the box, setChecked emits toggled and enters this
// method again; the inner call finds the box already set, so it goes no deeper. Switching off
// erases the text of pages 8 to 27, and switching on again does not bring it back.
void PageProjectDialog::setLibraryV2(bool on) {
    state_.libraryV2 = on;
    library_->setChecked(on);
    for (int page = kLegacyPageCount; page < kPageCount; ++page) {
        if (!on) pageField(page)->clear();
        pageField(page)->setEnabled(on);
    }
}

bool PageProjectDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int page = 0; page < kPageCount; ++page)
            if (watched == pageField(page)) state_.browseTarget = page;
    }
    // The event is only observed here and still goes to the base class, so the field handles its
    // focus as usual.
    return ButtonOnlyDialog::eventFilter(watched, event);
}

void PageProjectDialog::browse() {
    QLineEdit* target = pageField(state_.browseTarget);
    FileRequest r;
    r.title = "Page Specification input filename";
    r.folder = toQt(settings_.browseFolder);
    r.startName = target->text();
    r.filters = {"All Files (*)"};
    auto chosen = ui_.chooseFile(this, r);
    if (!chosen) return;
    store_.saveFilePath(settings_, *chosen);
    target->setText(toQt(*chosen));
    // Hands the focus back to the filled field, ready for editing.
    target->setFocus();
}

void PageProjectDialog::writeFile() {
    FileRequest r;
    r.save = true;
    r.title = "Page Specification output filename";
    r.folder = toQt(settings_.browseFolder);
    r.filters = {"Page Specification File (*.pg *.PG)"};
    r.defaultSuffix = "pg";
    auto chosen = ui_.chooseFile(this, r);
    if (!chosen) return;
    std::array<std::string, kPageCount> texts;
    for (int page = 0; page < kPageCount; ++page)
        texts[static_cast<std::size_t>(page)] = fromQt(pageField(page)->text());
    std::ofstream out(*chosen, std::ios::binary | std::ios::trunc);
    if (out) out << FormatPageProject(!state_.libraryV2, texts);
    // One message covers a failed open and a failed write. The flush matters: buffered text would
    // otherwise reach the disk only in the destructor, where an error goes unnoticed.
    if (!out || !out.flush()) ui_.message(this, kCaption, "Unable to open file " + *chosen + ".");
}

void PageProjectDialog::inputFile() {
    FileRequest r;
    r.title = "Page Specification input filename";
    r.folder = toQt(settings_.browseFolder);
    r.filters = {"Page Files (*.pg *.PG)", "All Files (*)"};
    auto chosen = ui_.chooseFile(this, r);
    if (!chosen) return;
    store_.saveFilePath(settings_, *chosen);
    auto project = ReadPageProject(*chosen);
    if (!project) {
        ui_.message(this, kCaption, "File " + *chosen + " not found.");
        return;
    }
    // Has to come before the fields are filled: for a project that is not legacy it enables pages
    // 8 to 27, and a disabled field could not take the focus below.
    setLibraryV2(!project->legacy);
    QLineEdit* last = nullptr;
    // ParsePageProject stops at 28 pages, which keeps the index inside fields_.
    for (std::size_t page = 0; page < project->pages.size(); ++page) {
        last = fields_[page];
        last->setText(toQt(project->pages[page]));
    }
    // The last page read gets the focus and so becomes the browse target; a project without page
    // lines leaves last null.
    if (last) last->setFocus();
}

} // namespace ladrin
