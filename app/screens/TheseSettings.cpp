/*
 * Builds the settings dialog's widgets and keeps them in step with trees_, the TheseSettingsTrees
 * model that holds what is being edited. A user action goes from a widget to a call on trees_, and
 * then a rebuild or refresh reads the model back into the widgets, so the widgets keep no settings
 * of their own. The constructor builds the widgets and then sets look, captions and tab
 * visibility; InitializeValues has the model load its values and shows them, so it belongs before
 * ShowModal. Captions are set apart from building because a language chosen in the dialog sets
 * them again while it is open.
 */
#include "app/screens/TheseSettings.h"

#include "app/core/AllTexts.h"
#include "app/core/Codesoft.h"
#include "app/core/ErrorMng.h"
#include "app/core/Software.h"
#include "app/screens/SettingsTreeView.h"
#include "app/settings/CSettings.h"

#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One step of the load: a failure is shown and the next step runs.
template <class Step> void Reported(Step&& step) {
    // The scope is opened before the try block, so it is still in force while the handler reports
    // the failure.
    ErrorMng::FailureScope scope;
    try {
        step();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("1812", "", "");
    }
}

// Answers a position in entries, not an action, so the caller can look up the entry's tag as well
// as its caption.
std::optional<std::size_t> PopUpMenu(QWidget* owner, const std::vector<SettingsMenuEntry>& entries) {
    QMenu menu(owner);
    menu.setObjectName("MenuRightClick");
    // Filled in the order of entries, so index i here is index i there.
    std::vector<QAction*> actions;
    for (const auto& entry : entries)
        actions.push_back(menu.addAction(AllTexts::ToDisplay(entry.caption)));
    // exec blocks until the menu closes and gives a null pointer when nothing was picked; no
    // stored action is null, so the loop then finds no match and nullopt is returned.
    QAction* chosen = menu.exec(QCursor::pos());
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen) return i;
    return std::nullopt;
}

QPushButton* Button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// trees_ is initialised before the body runs because the views made below keep a reference to the
// model's trees.
TheseSettings::TheseSettings(CSettings& settings, QWidget* parent) : QDialog(parent), trees_(settings) {
    setObjectName("TheseSettings");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // The model opens the folder dialogs itself and hands them this window as their owner.
    trees_.Owner = this;
    // A replaceable function: OpenMenu copes with an empty one and checks the index it answers, so
    // another chooser can stand in for the popup.
    ChooseMenuEntry = [this](const std::vector<SettingsMenuEntry>& entries) {
        return PopUpMenu(this, entries);
    };

    SSTabSettings = new QTabWidget(this);
    SSTabSettings->setObjectName("SSTabSettings");
    // The position in this array is the tab number passed to TreeOf, CanEditInPlace and OpenMenu.
    // A new order has to be matched in tabTexts of SetCaptions and in the tab constants of
    // TheseSettingsTrees.
    const std::array<const char*, 4> treeNames = {"TreeGeneral", "TreePrintersNetwork", "TreeLevels",
                                                  "TreeDirectories"};
    std::array<QWidget*, 4> pages{};
    for (int tab = 0; tab < 4; ++tab) {
        pages[static_cast<std::size_t>(tab)] = new QWidget(SSTabSettings);
        auto* view = new SettingsTreeView(trees_.TreeOf(tab), pages[static_cast<std::size_t>(tab)]);
        view->setObjectName(treeNames[static_cast<std::size_t>(tab)]);
        // tab is captured by value because the lambda outlives the loop variable.
        view->CanEdit = [this, tab](const std::string& key) { return trees_.CanEditInPlace(tab, key); };
        // No tab is passed on: whatever view the text was typed in, it goes to RenamePrinter.
        // CanEdit is therefore the place that keeps nodes of other kinds from being edited.
        view->EditDone = [this](const std::string& key, const std::string& text) {
            return trees_.RenamePrinter(key, text);
        };
        // The signal carries no argument, so the connection supplies the tab number.
        connect(view, &SettingsTreeView::MenuRequested, this, [this, tab] { OpenMenu(tab); });
        views_[static_cast<std::size_t>(tab)] = view;
        // Tabs start without a title; SetCaptions fills it in, at the start and after a language
        // change.
        SSTabSettings->addTab(pages[static_cast<std::size_t>(tab)], QString());
        // Tab 0 is left out because BuildGeneralTab gives that page its own layout, and a widget
        // can have just one.
        if (tab > 0) (new QVBoxLayout(pages[static_cast<std::size_t>(tab)]))->addWidget(view);
    }
    // Has to follow the loop, since it places views_[0] in the page's layout.
    BuildGeneralTab(pages[0]);

    cmdOK = Button(this, "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = Button(this, "cmdCancel");
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");
    ImageEntreprise->setScaledContents(true);
    ImageEntreprise->setFixedSize(48, 48);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(ImageEntreprise);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTabSettings);
    layout->addLayout(buttons);
    resize(560, 460);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Goes through the override of reject, so this button restores the language just as Esc does.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // These run last because they work on the finished widgets. They are three separate steps, so
    // a failing form look still leaves the dialog with captions and with its tabs shown by rights.
    Reported([this] { Software::PrepareFormLook(this, "", ""); });
    Reported([this] { SetCaptions(); });
    Reported([this] { ShowTabsByRights(); });
}

TheseSettings::~TheseSettings() = default;

// Needs views_[0] to exist already. The widgets get their values later, from RefreshGeneralFrames.
void TheseSettings::BuildGeneralTab(QWidget* page) {
    FrameBackGroundImage = new QGroupBox(page);
    FrameBackGroundImage->setObjectName("FrameBackGroundImage");
    CheckBackgroundPresent = new QCheckBox(FrameBackGroundImage);
    CheckBackgroundPresent->setObjectName("CheckBackgroundPresent");
    DirFilesBackgroundImage = new QListWidget(FrameBackGroundImage);
    DirFilesBackgroundImage->setObjectName("DirFilesBackgroundImage");
    CommandBrowse = Button(FrameBackGroundImage, "CommandBrowse");
    ImageBackgroundImage = new QLabel(FrameBackGroundImage);
    ImageBackgroundImage->setObjectName("ImageBackgroundImage");
    ImageBackgroundImage->setScaledContents(true);
    ImageBackgroundImage->setFixedSize(120, 90);
    auto* frame = new QVBoxLayout(FrameBackGroundImage);
    frame->addWidget(CheckBackgroundPresent);
    frame->addWidget(DirFilesBackgroundImage);
    frame->addWidget(CommandBrowse);
    frame->addWidget(ImageBackgroundImage);

    CommandLinkCodesoft = Button(page, "CommandLinkCodesoft");
    FrameTempoDirectory = new QGroupBox(page);
    FrameTempoDirectory->setObjectName("FrameTempoDirectory");
    LabelTemporaryDirectory = new QLabel(FrameTempoDirectory);
    LabelTemporaryDirectory->setObjectName("LabelTemporaryDirectory");
    // The font is copied, changed and set again, so the label keeps its family and style and
    // differs in size alone.
    QFont small = LabelTemporaryDirectory->font();
    small.setPointSizeF(6.75);
    LabelTemporaryDirectory->setFont(small);
    CommandBrowseTempoDir = Button(FrameTempoDirectory, "CommandBrowseTempoDir");
    auto* tempo = new QHBoxLayout(FrameTempoDirectory);
    tempo->addWidget(LabelTemporaryDirectory, 1);
    tempo->addWidget(CommandBrowseTempoDir);

    // The tree takes the whole width when the background frame is hidden.
    auto* top = new QHBoxLayout;
    top->addWidget(views_[0], 1);
    top->addWidget(FrameBackGroundImage);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CommandLinkCodesoft);
    bottom->addWidget(FrameTempoDirectory, 1);
    auto* column = new QVBoxLayout(page);
    column->addLayout(top, 1);
    column->addLayout(bottom);

    // clicked is used and not toggled: RefreshGeneralFrames calls setChecked, which would emit
    // toggled and come back here.
    connect(CheckBackgroundPresent, &QCheckBox::clicked, this, [this](bool checked) {
        trees_.EnableBackgroungImage(checked ? 1 : 0);
        RefreshGeneralFrames();
    });
    connect(CommandBrowse, &QPushButton::clicked, this, [this] {
        trees_.BrowseBackgroundFolder();
        RefreshGeneralFrames();
    });
    // Row numbers equal indexes into General.backgroundFiles, because RefreshGeneralFrames adds
    // the names in that order. The list itself does not change here, so redrawing the preview is
    // enough.
    connect(DirFilesBackgroundImage, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        trees_.SelectBackgroundFile(DirFilesBackgroundImage->row(item));
        ShowBackgroundPicture();
    });
    connect(CommandBrowseTempoDir, &QPushButton::clicked, this, [this] {
        trees_.BrowseTempoDirectory();
        RefreshGeneralFrames();
    });
    connect(CommandLinkCodesoft, &QPushButton::clicked, this,
            [] { Codesoft::LinkWithLabelProgram(Software::ApplicationTitle()); });
}

void TheseSettings::SetCaptions() {
    // The accessible name follows the visible text, so both change together with the language.
    const auto set = [](QAbstractButton* b, int text) {
        b->setText(AllTexts::GetQText(text));
        b->setAccessibleName(b->text());
    };
    set(cmdOK, 304);
    set(cmdCancel, 303);
    setWindowTitle(AllTexts::GetQText(1405));
    FrameBackGroundImage->setTitle(AllTexts::GetQText(2206));
    FrameBackGroundImage->setAccessibleName(FrameBackGroundImage->title());
    DirFilesBackgroundImage->setAccessibleName(FrameBackGroundImage->title());
    ImageBackgroundImage->setAccessibleName(FrameBackGroundImage->title());
    set(CheckBackgroundPresent, 2562);
    set(CommandBrowse, 2300);
    set(CommandLinkCodesoft, 1412);
    FrameTempoDirectory->setTitle(AllTexts::GetQText(2156));
    FrameTempoDirectory->setAccessibleName(FrameTempoDirectory->title());
    LabelTemporaryDirectory->setAccessibleName(FrameTempoDirectory->title());
    set(CommandBrowseTempoDir, 2300);
    // In tab order; the same caption names the tab and, for accessibility, the tree on it.
    const std::array<int, 4> tabTexts = {1411, 2602, 2205, 2152};
    for (int tab = 0; tab < 4; ++tab) {
        const QString caption = AllTexts::GetQText(tabTexts[static_cast<std::size_t>(tab)]);
        SSTabSettings->setTabText(tab, caption);
        views_[static_cast<std::size_t>(tab)]->setAccessibleName(caption);
    }
}

// The general tab has no condition here, so there is a tab to show whatever the rights are. Hiding
// a tab does not renumber the others, which keeps tab numbers valid as indexes into views_.
void TheseSettings::ShowTabsByRights() {
    SSTabSettings->setTabVisible(TheseSettingsTrees::TabDirectories, trees_.IsAllowed("SettingsDirectories"));
    SSTabSettings->setTabVisible(TheseSettingsTrees::TabLevels, trees_.IsAllowed("SettingsUsersLevel"));
    SSTabSettings->setTabVisible(TheseSettingsTrees::TabPrinters, trees_.IsAllowed("SettingsPrintersNet"));
}

void TheseSettings::InitializeValues() {
    // If loading fails the error is reported and the dialog still shows what the model holds.
    Reported([this] { trees_.InitializeValues(); });
    Refresh();
    SSTabSettings->setCurrentIndex(TheseSettingsTrees::TabGeneral);
    views_[0]->setFocus();
}

void TheseSettings::ShowModal() {
    exec();
}

void TheseSettings::Refresh() {
    for (SettingsTreeView* view : views_)
        view->Rebuild();
    RefreshGeneralFrames();
}

// Copies General into the widgets. It runs after each change that may touch more than the preview,
// and its own setters do not emit the clicked signals that would call the model again.
void TheseSettings::RefreshGeneralFrames() {
    const GeneralTabState& g = trees_.General;
    LabelTemporaryDirectory->setText(AllTexts::ToDisplay(g.tempoDirectory));
    FrameBackGroundImage->setVisible(g.backgroundFrameShown);
    CheckBackgroundPresent->setChecked(g.backgroundChecked);
    DirFilesBackgroundImage->clear();
    for (const std::string& name : g.backgroundFiles)
        DirFilesBackgroundImage->addItem(AllTexts::ToDisplay(name));
    // Must follow the filling, as clear drops the current row. A value of -1 means no file and
    // leaves no row current.
    DirFilesBackgroundImage->setCurrentRow(g.backgroundSelected);
    for (QWidget* w :
         std::initializer_list<QWidget*>{DirFilesBackgroundImage, CommandBrowse, ImageBackgroundImage})
        w->setEnabled(g.backgroundChecked);
    ShowBackgroundPicture();
}

void TheseSettings::ShowBackgroundPicture() {
    // Empty when no file is selected; the null pixmap then clears the earlier picture.
    const std::string path = trees_.SelectedBackgroundPath();
    // A file that is no picture leaves the preview empty.
    ImageBackgroundImage->setPixmap(path.empty() ? QPixmap() : QPixmap(QString::fromLocal8Bit(path.c_str())));
}

// ShowMenu may do its work at once and answer no entries, as the levels tab does for passwords and
// names. That is why the view is rebuilt before the test for an empty list.
void TheseSettings::OpenMenu(int tab) {
    const std::vector<SettingsMenuEntry> entries = trees_.ShowMenu(tab);
    // The password and name changes happen before any menu.
    views_[static_cast<std::size_t>(tab)]->Rebuild();
    if (entries.empty() || !ChooseMenuEntry) return;
    const std::optional<std::size_t> chosen = ChooseMenuEntry(entries);
    // Covers a closed menu as well as an index beyond the entries, which a replaced chooser could
    // answer.
    if (!chosen || *chosen >= entries.size()) return;
    // A true answer means the language changed. Every view is rebuilt in that case, so the single
    // rebuild below is skipped.
    if (trees_.MenuChosen(SSTabSettings->currentIndex(), entries[*chosen])) {
        AfterLanguageChange();
        return;
    }
    views_[static_cast<std::size_t>(SSTabSettings->currentIndex())]->Rebuild();
}

// Renews the look and the captions first, then rebuilds the trees and frames from the model.
void TheseSettings::AfterLanguageChange() {
    Software::PrepareFormLook(this, "", "");
    SetCaptions();
    Refresh();
}

// When the model answers false the dialog stays open with its edits. accept does not pass through
// reject, so a newly chosen language stays.
void TheseSettings::cmdOK_Click() {
    if (trees_.cmdOK_Click()) accept();
}

void TheseSettings::reject() {
    // Closing by the title bar or Esc is Cancel too.
    trees_.RestoreOriginalLanguage();
    QDialog::reject();
}
