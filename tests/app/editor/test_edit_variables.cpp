// The variable dialog: the set command as the fake printer receives it over both lines, the
// separators taken out or kept, values that would break the command refused, no refresh
// without a printer window.
#include "app/editor/FormEditVariables.h"
#include "app/link/LinkTestSupport.h"
#include "app/settings/CSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

using namespace linktest;

namespace {

const std::string ESC = "\x1b";

class EditVariables : public ::testing::TestWithParam<FakePrinter::Line> {
  protected:
    EditVariables() : fx(GetParam(), 1000ms) {
        settings.Initialize_Allocation();
        settings.ThePrinterNetwork.RemoveAll();
        CPrinterNetwork& printer = settings.ThePrinterNetwork.Add("Printer01");
        printer.stPrinterName = "Line A";
        printer.TheComm = fx.link;
        *settings.TheCommGeneral = fx.general;
    }
    // A dialog for printer 1 and the kind, OK clicked with the value typed.
    void SendValue(bool mechanical, const std::string& name, const std::string& typed, bool wapIt = true) {
        QPointer<FormEditVariables> dialog(new FormEditVariables(settings));
        dialog->Initialize(1, mechanical);
        dialog->ChangeAVariable(name, name, "old");
        dialog->VarValue->setPlainText(QString::fromLatin1(typed.c_str()));
        dialog->CheckWapIt->setChecked(wapIt);
        dialog->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    }

    LinkFixture fx;
    CSettings settings;
};

TEST_P(EditVariables, SystemAndMechanicalCommandsWithAndWithoutSeparators) {
    SendValue(false, "SYSDATE", "12/03/24 10:15");
    const std::string system = ESC + "0XSYSSYSDATE 1203241015\r\n";
    ASSERT_TRUE(fx.printer.WaitForReceived(system.size(), 2000ms));
    EXPECT_EQ(fx.printer.Received(), system);
    fx.printer.ForgetReceived();

    SendValue(true, "SPEED", "12/03/24 10:15", false);
    const std::string mechanical = ESC + "0XPSPEED 12/03/24 10:15\r\n";
    ASSERT_TRUE(fx.printer.WaitForReceived(mechanical.size(), 2000ms));
    EXPECT_EQ(fx.printer.Received(), mechanical);
}

TEST_P(EditVariables, AValueHoldingAControlByteSendsNothing) {
    for (const std::string& value : {std::string("12\r34"), ESC + "0K", std::string("a\x7f")}) {
        QPointer<FormEditVariables> dialog(new FormEditVariables(settings));
        dialog->Initialize(1, false);
        dialog->ChangeAVariable("SYSDATE", "SYSDATE", "old");
        dialog->VarValue->setPlainText(QString::fromLatin1(value.c_str()));
        fx.ui().remarks.clear();
        dialog->cmdOK->click();
        EXPECT_FALSE(dialog.isNull()) << "the window stays open";
        EXPECT_EQ(fx.ui().remarks.size(), 1u);
        dialog->close();
    }
    EXPECT_FALSE(fx.printer.WaitForReceived(1, 300ms));
}

// The command names the variable as the printer knows it, not as the window shows it; the new
// value starts as the current one, which cannot be edited; an unchanged OK sends it back as is.
TEST_P(EditVariables, TheCommandCarriesThePrinterNameOfTheVariable) {
    QPointer<FormEditVariables> dialog(new FormEditVariables(settings));
    dialog->Initialize(1, false);
    dialog->ChangeAVariable("Print speed", "SPEED", "150");
    EXPECT_EQ(dialog->VarValue->toPlainText(), "150");
    EXPECT_EQ(dialog->VarOriginalValue->text(), "150");
    EXPECT_FALSE(dialog->VarOriginalValue->isEnabled());
    EXPECT_NE(dialog->Title->text().toStdString().find("Print speed"), std::string::npos);
    dialog->cmdOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string command = ESC + "0XSYSSPEED 150\r\n";
    ASSERT_TRUE(fx.printer.WaitForReceived(command.size(), 2000ms));
    EXPECT_EQ(fx.printer.Received(), command);
}

TEST_P(EditVariables, ARefusedValueSaysWhyWithItsOwnText) {
    QPointer<FormEditVariables> dialog(new FormEditVariables(settings));
    dialog->Initialize(1, true);
    dialog->ChangeAVariable("SPEED", "SPEED", "old");
    dialog->VarValue->setPlainText(QString::fromLatin1("1\t2"));
    fx.ui().remarks.clear();
    dialog->cmdOK->click();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_NE((fx.ui().remarks[0].line1 + fx.ui().remarks[0].line2).find("2471"), std::string::npos)
        << fx.ui().remarks[0].line1 << " / " << fx.ui().remarks[0].line2;
    EXPECT_EQ(dialog->VarValue->toPlainText(), "1\t2") << "the typed value stays to be mended";
    dialog->close();
    EXPECT_FALSE(fx.printer.WaitForReceived(1, 300ms));
}

INSTANTIATE_TEST_SUITE_P(Lines, EditVariables,
                         ::testing::Values(FakePrinter::Line::Pty, FakePrinter::Line::Tcp),
                         [](const auto& info) { return std::string(lineName(info.param)); });

} // namespace
