/*
 * Runs the main window: the user picks a port and a file, a worker thread does the transfer, and
 * the window swaps its idle controls for the transfer ones. Start copies the settings into a
 * request for the thread, whose progress comes back as calls queued to the dialog's thread. stop_
 * asks the thread to end, and threadEnded_ tells that it needs the dialog no more. Joining goes
 * through waitForThread, which keeps serving events; a plain join could hang on a thread that
 * waits for a message box.
 */
#include "flashutil/MainDialog.h"

#include "flashutil/PortList.h"
#include "flashutil/TransferThread.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

#include <chrono>

namespace ladrin {

namespace {

constexpr const char* kTitle = "KDX/KXRN File Transfer Utility";

// Drops the CR of each CR LF and keeps a lone one. Latin-1 turns every byte into one character, so
// bytes from 0x80 up are shown as they came and not taken for broken UTF-8.
QString paneToQt(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        shown.push_back(text[i]);
    }
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

// text may be null: only the background is then set, as for the response pane.
void colour(QWidget* w, const char* background, const char* text) {
    w->setStyleSheet(
        QString("background-color: %1;%2").arg(background).arg(text ? QString(" color: %1;").arg(text) : ""));
}

} // namespace

// The transfer's calls carried over to the dialog's thread; a message waits there until closed.
class MainDialog::View : public TransferView {
  public:
    explicit View(MainDialog& d) : d_(d) {}
    void setStep(const std::string& t) override {
        post([this, t] { d_.step_->setText(toQt(t)); });
    }
    void setAction(const std::string& t) override {
        post([this, t] { d_.action_->setText(toQt(t)); });
    }
    void setUnitType(const std::string& t) override {
        post([this, t] {
            // Read byte by byte as Latin-1, like the panes, while step and action go through
            // UTF-8.
            d_.unitType_->setText(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
        });
    }
    void appendCommandChar(char c) override {
        post([this, c] {
            d_.commandText_.appendCommandChar(c);
            d_.showCommands();
        });
    }
    void appendCommandText(const std::string& t) override {
        post([this, t] {
            d_.commandText_.appendCommandText(t);
            d_.showCommands();
        });
    }
    void appendResponse(const std::string& b) override {
        post([this, b] {
            d_.responseText_.appendResponse(b);
            d_.showResponse();
        });
    }
    void message(const std::string& caption, const std::string& text) override {
        // Blocks the transfer thread until the box call returns, which is why capturing by
        // reference works here. The dialog's thread must keep handling events meanwhile, and
        // calling this from that thread itself would deadlock.
        QMetaObject::invokeMethod(
            &d_, [&] { d_.ui_.message(&d_, caption, text); }, Qt::BlockingQueuedConnection);
    }

  private:
    // Queued calls run later, in the order posted, and the transfer does not wait for them. What
    // they use must therefore be captured by value, as the setters above do with their text.
    template <class F> void post(F f) { QMetaObject::invokeMethod(&d_, std::move(f), Qt::QueuedConnection); }
    MainDialog& d_;
};

MainDialog::MainDialog(LadrinSettings& settings, LadrinStore& store, LadrinUi& ui, std::string sysClassTty,
                       QWidget* owner)
    : ButtonOnlyDialog(owner), settings_(settings), store_(store), ui_(ui),
      sysClassTty_(std::move(sysClassTty)), view_(std::make_unique<View>(*this)) {
    // Must come first: the steps after it fill and show the widgets made here.
    build();
    loadSettingsToDialog();
    showIdle(true);
    if (settings_.ispMode) {
        // Each tick swaps the title and asks for attention for 700 ms, a little less than the 750
        // ms between ticks.
        connect(&blink_, &QTimer::timeout, this, [this] {
            blinkOn_ = !blinkOn_;
            setWindowTitle(blinkOn_ ? QString("*** %1 ***").arg(kTitle) : QString(kTitle));
            QApplication::alert(this, 700);
        });
        blink_.start(750);
        QApplication::beep();
    }
    start_->setFocus();
    // Queued so that the transfer starts from the event loop, after the constructor. Called
    // directly, a missing file name would reach accept() before the dialog had even been run.
    if (settings_.commandLineMode)
        QMetaObject::invokeMethod(this, &MainDialog::startOrStop, Qt::QueuedConnection);
}

MainDialog::~MainDialog() {
    // The thread uses this object, its view and its flags, so it has to be over before any of them
    // is destroyed.
    stop_ = true;
    waitForThread();
}

void MainDialog::build() {
    setWindowTitle(kTitle);
    auto* grid = new QGridLayout(this);
    // Adds the widget to a group that showIdle shows or hides as a whole, and hands it back so it
    // can go into the grid in the same call. A widget left out of both lists has to be handled in
    // showIdle by itself or stays visible.
    auto track = [](std::vector<QWidget*>& list, QWidget* w) {
        list.push_back(w);
        return w;
    };
    auto* portLabel = new QLabel("Port:", this);
    portLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ports_ = new QComboBox(this);
    ports_->setEditable(true);
    ports_->setAccessibleName("Port:");
    rs485_ = new QCheckBox("RS485", this);
    slow_ = new QCheckBox("Force slow speed", this);
    auto* fileLabel = new QLabel("Transfer File:", this);
    fileLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    file_ = new QLineEdit(this);
    file_->setAccessibleName("Transfer File:");
    auto* paged = new QPushButton("Build Paged Project", this);
    auto* browseButton = new QPushButton("Browse", this);
    grid->addWidget(track(idleWidgets_, portLabel), 0, 0);
    grid->addWidget(track(idleWidgets_, ports_), 0, 1);
    grid->addWidget(track(idleWidgets_, rs485_), 0, 2);
    grid->addWidget(track(idleWidgets_, slow_), 0, 3);
    grid->addWidget(track(idleWidgets_, fileLabel), 1, 0);
    grid->addWidget(track(idleWidgets_, file_), 1, 1, 1, 2);
    grid->addWidget(track(idleWidgets_, browseButton), 1, 3);
    grid->addWidget(track(idleWidgets_, paged), 2, 3);
    // The index is the transfer mode stored in the settings, so the order must match the
    // TransferMode values: 0 OS, 1 test, 2 user.
    const char* modeCaptions[] = {"Load OS File", "Load Test File", "Load User File"};
    for (int m = 0; m < 3; ++m) {
        auto* r = new QRadioButton(modeCaptions[m], this);
        r->setAccessibleName(modeCaptions[m]);
        modes_.push_back(r);
        grid->addWidget(r, 2, m);
        connect(r, &QRadioButton::toggled, this, [this, m](bool on) {
            // A change of choice also fires for the button that goes off; only the one that goes
            // on may set the mode.
            if (on) settings_.transferMode = m;
        });
    }

    auto* commandsLabel = new QLabel("Commands", this);
    auto* responseLabel = new QLabel("Response", this);
    commands_ = new QPlainTextEdit(this);
    response_ = new QPlainTextEdit(this);
    for (auto* pane : {commands_, response_}) {
        pane->setReadOnly(true);
        pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    commands_->setAccessibleName("Commands");
    response_->setAccessibleName("Response");
    colour(commands_, "rgb(255, 0, 0)", "white");
    colour(response_, "rgb(0, 255, 0)", nullptr);
    step_ = new QLineEdit(this);
    action_ = new QLineEdit(this);
    unitType_ = new QLineEdit(this);
    for (auto* f : {step_, action_, unitType_}) {
        f->setReadOnly(true);
        colour(f, "rgb(0, 0, 192)", "white");
    }
    grid->addWidget(track(transferWidgets_, commandsLabel), 3, 0);
    grid->addWidget(track(transferWidgets_, commands_), 4, 0, 1, 2);
    grid->addWidget(track(transferWidgets_, responseLabel), 3, 2);
    grid->addWidget(track(transferWidgets_, response_), 4, 2, 1, 2);
    grid->addWidget(track(transferWidgets_, step_), 5, 0, 1, 2);
    grid->addWidget(track(transferWidgets_, action_), 5, 2);
    grid->addWidget(track(transferWidgets_, unitType_), 5, 3);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    start_ = new QPushButton("Start Transfer", this);
    start_->setDefault(true);
    about_ = new QPushButton("About", this);
    exit_ = new QPushButton("Exit", this);
    grid->addWidget(icon, 6, 0);
    grid->addWidget(start_, 6, 1);
    grid->addWidget(about_, 6, 2);
    grid->addWidget(exit_, 6, 3);
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{rs485_, slow_, paged, browseButton, about_, exit_})
        b->setAccessibleName(b->text());
    start_->setAccessibleName("Start Transfer");

    connect(start_, &QPushButton::clicked, this, &MainDialog::startOrStop);
    connect(browseButton, &QPushButton::clicked, this, &MainDialog::browse);
    connect(paged, &QPushButton::clicked, this, &MainDialog::buildPagedProject);
    connect(about_, &QPushButton::clicked, this, &MainDialog::about);
    connect(exit_, &QPushButton::clicked, this, &MainDialog::exitDialog);
    connect(rs485_, &QCheckBox::toggled, this, [this](bool on) { settings_.rs485 = on; });
    // The box says slow and the setting says fast, so the value is turned round here and again in
    // loadSettingsToDialog.
    connect(slow_, &QCheckBox::toggled, this, [this](bool on) { settings_.fastAllowed = !on; });
}

void MainDialog::fillPortList(const std::string& preselect) {
    ports_->clear();
    int selected = -1;
    for (const std::string& device : ListSerialDevices(sysClassTty_)) {
        // Before the item is added, count() is the index it will get.
        if (device == preselect) selected = ports_->count();
        ports_->addItem(toQt(device));
    }
    // A port that is not listed gives way to the first device, or to no selection when there are
    // no devices.
    ports_->setCurrentIndex(selected >= 0 ? selected : (ports_->count() > 0 ? 0 : -1));
    // On the command line the port is used as given, listed or not.
    if (settings_.commandLineMode && selected < 0) ports_->setEditText(toQt(preselect));
}

void MainDialog::loadSettingsToDialog() {
    // On the command line the settings were filled in before the dialog was made, and loading the
    // store would overwrite them.
    if (!settings_.commandLineMode) store_.loadForDialog(settings_);
    fillPortList(settings_.portName);
    file_->setText(toQt(settings_.transferFile));
    slow_->setChecked(!settings_.fastAllowed);
    rs485_->setChecked(settings_.rs485);
    // The mode serves as an index, so it must be 0 to 2. Without ispMode no button is checked here
    // and transferMode keeps its value.
    if (settings_.ispMode) modes_[static_cast<std::size_t>(settings_.transferMode)]->setChecked(true);
}

void MainDialog::showIdle(bool idle) {
    for (QWidget* w : idleWidgets_)
        w->setVisible(idle);
    // The mode buttons need both conditions, so they are kept out of the idle group.
    for (QRadioButton* r : modes_)
        r->setVisible(idle && settings_.ispMode);
    for (QWidget* w : transferWidgets_)
        w->setVisible(!idle);
    exit_->setVisible(idle);
    about_->setVisible(idle);
    // One button serves both states. The caption is only for show: startOrStop goes by running_.
    start_->setText(idle ? "Start Transfer" : "Stop Transfer");
    start_->setAccessibleName(start_->text());
}

void MainDialog::showCommands() {
    commands_->setPlainText(paneToQt(commandText_.text()));
    // Setting the whole text anew loses the scroll position, so the pane is moved to its end,
    // where the newest text is.
    commands_->verticalScrollBar()->setValue(commands_->verticalScrollBar()->maximum());
}

void MainDialog::showResponse() {
    response_->setPlainText(paneToQt(responseText_.text()));
    response_->verticalScrollBar()->setValue(response_->verticalScrollBar()->maximum());
}

void MainDialog::startOrStop() {
    if (!running_) {
        startTransfer();
        return;
    }
    // The thread sees the request at its next wait and its end brings the dialog back to idle.
    stop_ = true;
    // Comes after stop_ is set, so the transfer can wind down while the box is open.
    // transferFinished may then run before this call returns.
    ui_.message(this, kCaption, "Transfer stopped by user request");
}

void MainDialog::startTransfer() {
    const std::string file = fromQt(file_->text());
    if (file.empty()) {
        ui_.message(this, "Error", "No transfer file specified!");
        file_->setFocus();
        // Nobody need be there to enter a name on a command-line run, so it ends itself instead of
        // waiting.
        if (settings_.commandLineMode) exitDialog();
        return;
    }
    // From here on a press of the button means stop, until transferFinished clears the flag.
    running_ = true;
    settings_.transferFile = file;
    if (!settings_.commandLineMode) {
        settings_.portName = fromQt(ports_->currentText());
        // A failed write is reported but does not hold up the transfer, which uses the values in
        // memory.
        if (auto err = store_.saveFromDialog(settings_))
            ui_.message(this, kCaption, "Error writing Registry " + std::to_string(*err) + " ");
    }
    showIdle(false);
    commandText_.clear();
    responseText_.clear();
    showCommands();
    showResponse();
    unitType_->clear();
    step_->setText("Ready");
    action_->clear();

    TransferRequest request;
    request.devicePath =
        settings_.portName.empty() ? std::string() : store_.devicePathFor(settings_.portName);
    request.rs485 = settings_.rs485;
    request.debugLog = settings_.debugLog;
    request.job.path = file;
    request.job.transferMode = settings_.transferMode;
    request.job.fastAllowed = settings_.fastAllowed;
    // The word is looked up only for OS and test files; a user file is sent without it.
    if (settings_.transferMode != kModeUserFile) request.job.accessWord = store_.accessWord();
    if (settings_.commandLineMode)
        request.job.silenceLimit = std::chrono::seconds(store_.commandLineSilenceSeconds());
    // A unit that a stopped transfer left at the fast speed only hears that speed.
    request.job.startFast = !fastDevice_.empty() && fastDevice_ == request.devicePath;

    // The former thread must be joined first: assigning to a std::thread that is still joinable
    // terminates the program.
    waitForThread();
    stop_ = false;
    done_ = false;
    // Cleared before the thread starts. Done afterwards, it could wipe out the mark of a thread
    // that ended quickly, and waitForThread would loop for ever.
    threadEnded_ = false;
    // The thread works on its own copy of the request, so later changes in the dialog do not reach
    // it; view_ and stop_ are shared.
    transfer_ = std::thread([this, request] {
        bool fast = false;
        bool done = RunTransfer(request, *view_, stop_, &fast);
        // The end is handled on the dialog's thread, since it touches widgets and joins this
        // thread, which cannot join itself.
        QMetaObject::invokeMethod(
            this,
            [this, done, fast, device = request.devicePath] {
                fastDevice_ = fast ? device : std::string();
                transferFinished(done);
            },
            Qt::QueuedConnection);
        // Set after the last call that could need the dialog's thread, so the join that follows
        // cannot block on it.
        threadEnded_ = true;
    });
}

void MainDialog::transferFinished(bool done) {
    // This may itself be run by the event handling inside waitForThread, for instance on Exit. The
    // inner call then joins the thread, and the outer one finds nothing left to join.
    waitForThread();
    done_ = done;
    running_ = false;
    step_->setText("Ready");
    action_->clear();
    showIdle(true);
    if (settings_.commandLineMode) exitDialog();
}

void MainDialog::waitForThread() {
    // The thread's last calls may still wait for this thread (a message box): serve them.
    while (!threadEnded_) {
        // Handles events for about 5 ms at a time; the short sleep keeps the loop from using a
        // whole processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (transfer_.joinable()) transfer_.join();
}

void MainDialog::exitDialog() {
    stop_ = true;
    // The dialog must not be accepted earlier, as its owner may destroy it once it has closed.
    // stop_ stays set until the next startTransfer clears it.
    waitForThread();
    accept();
}

void MainDialog::browse() {
    FileRequest r;
    r.title = "Specify file to transfer to KDX";
    r.folder = toQt(settings_.browseFolder);
    r.startName = file_->text();
    r.filters = {"KDX Files (*.hex *.HEX *.pg *.PG)", "All Files (*)"};
    r.defaultSuffix = "txt";
    auto chosen = ui_.chooseFile(this, r);
    if (!chosen) return;
    // The folder is stored at once, even if no transfer follows, while the file name reaches the
    // store only on Start.
    store_.saveFilePath(settings_, *chosen);
    file_->setText(toQt(*chosen));
    file_->setFocus();
}

void MainDialog::buildPagedProject() {
    // The dialog goes when this method returns, while builder_ belongs to the main window and is
    // handed to each new one.
    PageProjectDialog builder(ui_, store_, settings_, builder_, this);
    ui_.runDialog(builder);
}

void MainDialog::about() {
    AboutDialog dialog(ui_, this);
    ui_.runDialog(dialog);
}

} // namespace ladrin
