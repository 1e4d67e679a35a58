/*
 * Lets the user change one variable of a printer and sends the new value over the printer's link.
 * Initialize chooses the printer, its link settings and the kind of variable, and clears what an
 * earlier use left. ChangeAVariable then stores the name, the command and the current value and
 * shows the window, so it has to be called after Initialize. Send takes the edited text, builds
 * the command from that stored state, transmits it, closes the window and has the printer list
 * read the printer again.
 */
#include "app/editor/FormEditVariables.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/ScreenSlots.h"
#include "app/core/Software.h"
#include "app/core/WindowFrame.h"
#include "app/link/CommAllDevices2004.h"
#include "app/link/PrinterConversation.h"
#include "app/link/TVL_Serie2.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/SavedObject.h"
#include "app/objects/ScreenPlacement.h"
#include "app/settings/CSettings.h"
#include "app/settings/Captions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// A value holding a control byte would end or break the command frame on the printer.
bool holdsControlBytes(const std::string& value) {
    // The cast matters where char is signed: byte 0xE9 would be -23, fall below 0x20 and be
    // refused as a control byte, while as unsigned it is 233 and passes. Tabs and line ends count
    // as control bytes; an empty value has none.
    return std::any_of(value.begin(), value.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

} // namespace

FormEditVariables::FormEditVariables(CSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setObjectName(kPlacementSection);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    Title = new QLineEdit(this); // the children are owned by the window
    Title->setObjectName("Title");
    Title->setReadOnly(true);
    Title->setAlignment(Qt::AlignCenter);
    QFont titleFont("Arial");
    titleFont.setPointSizeF(20.25);
    Title->setFont(titleFont);
    FrameFile = new QGroupBox(this);
    FrameFile->setObjectName("FrameFile");
    VarOriginalValue = new QLineEdit(FrameFile);
    VarOriginalValue->setObjectName("VarOriginalValue");
    VarOriginalValue->setEnabled(false);
    VarValue = new QPlainTextEdit(FrameFile);
    VarValue->setObjectName("VarValue");
    QFont valueFont("Arial");
    valueFont.setPointSizeF(9.75);
    VarValue->setFont(valueFont);
    VarValue->setMaximumHeight(80);
    // The caption is itself the example of what the option does. Send applies it through
    // RemoveSeparators, and it is on unless the user clears it.
    CheckWapIt = new QCheckBox(QStringLiteral("\"/:t e s t/\"  -> \"test\""), this);
    CheckWapIt->setObjectName("CheckWapIt");
    CheckWapIt->setAccessibleName(CheckWapIt->text());
    CheckWapIt->setChecked(true);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setShortcut(Qt::Key_Escape);
    ImageEntreprise = new QLabel(this);
    ImageEntreprise->setObjectName("ImageEntreprise");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    auto* values = new QVBoxLayout(FrameFile);
    values->addWidget(VarOriginalValue);
    values->addWidget(VarValue);
    layout->addWidget(FrameFile);
    layout->addWidget(CheckWapIt);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    buttons->addWidget(ImageEntreprise);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &FormEditVariables::Send);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { WindowFrame::Close(this); });
    Software::PrepareFormLook(this, std::string(), std::string());
    hide();
}

FormEditVariables::~FormEditVariables() = default;

// The window keeps a reference to these settings, so they must outlive it.
std::unique_ptr<VariablesEditorScreen> FormEditVariables::Make(MainWindowSlots& main) {
    return std::make_unique<FormEditVariables>(main.GlobalSettings);
}

void FormEditVariables::Initialize(int16_t piNetworkNumber, bool IstAMecaVariable) {
    ErrorMng::FailureScope quiet;
    try {
        // The link settings are pointed to, not owned. The pointer is still null if this call
        // throws in a first Initialize, which is why Send tests it.
        comm_ = &settings_.AffectAllValuesForComm(piNetworkNumber);
        GlobalNetworkPrinter = piNetworkNumber;
        // Cleared early, so that a failure in a later step cannot leave the command of the
        // previous variable in place.
        GlobVarConstTvlCommand.clear();
        cTheVariable.Name.clear();
        cTheVariable.Value.clear();
        FrameFile->setTitle(QString());
        hide();
        // Decides which of the two set commands Send builds.
        GlobItsAMechanicalVariable = IstAMecaVariable;
        FrameFile->setTitle(AllTexts::ToDisplay(SavedObject::PrinterDisplayName(piNetworkNumber, settings_)));
        VarValue->setAccessibleName(FrameFile->title());
        // The place is the frame's, the one the user moves.
        ScreenPlacement::LoadPosition(WindowFrame::Of(this), kPlacementSection, "Left", "Top");
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
    }
}

void FormEditVariables::ChangeAVariable(const std::string& pVarName, const std::string& pConstTvlCommand,
                                        const std::string& pValue) {
    cmdCancel->setText(AllTexts::GetQText(305));
    cmdCancel->setAccessibleName(cmdCancel->text());
    cmdOK->setText(AllTexts::GetQText(1830));
    cmdOK->setAccessibleName(cmdOK->text());
    GlobVarConstTvlCommand = pConstTvlCommand;
    cTheVariable.Name = pVarName;
    cTheVariable.Value = pValue;
    Title->setText(AllTexts::ToDisplay(AllTexts::GetText(2305) + ":  " + cTheVariable.Name));
    // Both fields start with the same value: this one is edited, the disabled one keeps the old
    // value in view. Send reads the text from here, not from cTheVariable.
    VarValue->setPlainText(AllTexts::ToDisplay(pValue));
    VarOriginalValue->setText(AllTexts::ToDisplay(pValue));
    VarOriginalValue->setEnabled(false);
    // Initialize hid the window; it appears only now that its texts are filled in, and the focus
    // goes to the field to edit.
    show();
    VarValue->setFocus();
}

void FormEditVariables::Send() {
    std::string value = AllTexts::FromDisplay(VarValue->toPlainText());
    // A control byte in the value would cut the command short or start another one.
    if (holdsControlBytes(value)) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(309), AllTexts::GetText(2471));
        return;
    }
    // Pressed while another conversation waits for its printer: refused, the window stays.
    if (PrinterConversation::RefusedNow()) return;
    MainWindowSlots* main = MainWindowSlots::Instance();
    Displays::SetStatusPanelText("ON", AllTexts::GetText(2400), main ? main->StatusBar_Hrz : nullptr);
    if (main) main->setCursor(Qt::WaitCursor);
    try {
        // The window stays while the link waits, even when the user closes it meanwhile.
        CloseGuard hold(this);
        PrinterConversation talking;
        if (CheckWapIt->isChecked()) {
            // The shortened text is put back in the field, so what the user sees is what goes to
            // the printer.
            value = AllObjects::RemoveSeparators(value);
            VarValue->setPlainText(AllTexts::ToDisplay(value));
        }
        const std::string command =
            GlobItsAMechanicalVariable
                ? TVL_Serie2::CONST_SetAMechanicalVariable_ESC_XP(0, 0, GlobVarConstTvlCommand, value)
                : TVL_Serie2::CONST_SetASystemVariable_ESC_XSYS(0, 0, GlobVarConstTvlCommand, value);
        ErrorMng::ReportError("32000", "", "");
        // A result of -1 is taken as an open link, and a result of 0 from SendString as a failed
        // transfer, which brings up the message.
        if (comm_ &&
            CommAllDevices2004::OpenComm(*comm_, settings_.TheCommGeneral.get(), main, nullptr, 0) == -1) {
            if (CommAllDevices2004::SendString(command) == 0)
                ErrorMng::ShowRemarkMessage(AllTexts::GetText(309), AllTexts::GetText(1802));
        }
        // Reached whether or not the link opened.
        CommAllDevices2004::CloseComm();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ClearPendingFailure();
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(309), AllTexts::GetText(1802));
    }
    // The close comes after the block that holds the guard, so the guard no longer delays it. The
    // window closes after a failed transfer too.
    WindowFrame::Close(this);
    int16_t printer = GlobalNetworkPrinter;
    // The range is tested before Item is called: with three printers, 0 and 4 stop here. A printer
    // that is not displayed has no window to refresh.
    if (printer != settings_.ThePrinterNetwork.ConstIndexPrinterNoNetwork && printer >= 1 &&
        printer <= settings_.ThePrinterNetwork.Count() &&
        settings_.ThePrinterNetwork.Item(printer).bDisplayed && main) {
        if (PrinterListScreen* list = main->PrinterList()) {
            double seconds = 2.0;
            list->WaitAndRefresh(seconds, printer);
        }
    }
    // The catch above ends a failure, so the wait pointer and the status text set before the try
    // are put back in that case too.
    if (main) main->unsetCursor();
    Displays::SetStatusPanelText("OFF", "$", main ? main->StatusBar_Hrz : nullptr);
}
