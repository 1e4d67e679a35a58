// The address dialog: an address typed as one run of keys gives the link text.
#include "app/core/AllTexts.h"
#include "app/core/CoreTestSupport.h"
#include "app/link/CommTcpIp2005.h"
#include "app/link/FormTcpIp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the modal address dialog from inside its own event loop. A zero-delay timer, queued
// before the blocking call, finds the active modal widget, runs the test's lambda on it and
// rejects the dialog if it is still up; the call then returns the link text, in the form
// port:a.b.c.d. Typed keys go to the box that has the focus at that moment, so the moves from box
// to box are part of what is tested.
FormTcpIp* openDialog() {
    return qobject_cast<FormTcpIp*>(QApplication::activeModalWidget());
}

// Types into whichever box has the focus, as a user's keys would go.
void typeKeys(FormTcpIp* form, const QString& keys) {
    // The focus is looked up again for each key, because a key can move it: the third digit of
    // "192" sends the next key to box B.
    for (QChar c : keys) {
        QWidget* target = form->focusWidget() ? form->focusWidget() : form;
        QTest::keyClick(target, c.toLatin1());
    }
}

// Opens the dialog on a link text, lets `user` act on it once it is up, and answers its result.
std::string askWith(const std::string& linkText, std::function<void(FormTcpIp*)> user) {
    // Has to be queued before AskTcpIpAddress, which does not return until the dialog ends. The
    // lambda holds its own copy of `user`.
    QTimer::singleShot(0, [user] {
        FormTcpIp* form = openDialog();
        if (!form) return;
        if (!QTest::qWaitForWindowActive(form)) form->activateWindow();
        user(form);
        // A test that went wrong must not leave the dialog waiting.
        if (form->isVisible()) form->reject();
    });
    return CommTcpIp2005::AskTcpIpAddress(linkText);
}

class AddressDialog : public ::testing::Test {
  protected:
    coretest::ProgramFolder folder;
};

TEST_F(AddressDialog, TypingAnAddressAsOneRunOfKeysGivesTheLinkText) {
    const std::string result = askWith("9100:10.11.12.13", [](FormTcpIp* form) {
        EXPECT_EQ(form->focusWidget(), form->TextTcpipAdressA);
        typeKeys(form, "192");
        EXPECT_EQ(form->focusWidget(), form->TextTcpipAdressB);
        typeKeys(form, "168");
        EXPECT_EQ(form->focusWidget(), form->TextTcpipAdressC);
        // "0" does not fill the box, so the dot moves on; 192 and 168 moved on by their third
        // digit.
        typeKeys(form, "0.");
        EXPECT_EQ(form->focusWidget(), form->TextTcpipAdressD);
        typeKeys(form, "5");
        EXPECT_EQ(form->focusWidget(), form->TextTcpipAdressD);
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, "9100:192.168.0.5");
}

TEST_F(AddressDialog, PortMovesOnAfterFourDigitsAndBoxesTakeNothingButDigits) {
    const std::string result = askWith("9100:10.11.12.13", [](FormTcpIp* form) {
        form->TcpIpPortNumber->setFocus();
        // With the old 9100 selected, the first digit replaces it instead of meeting a full box.
        form->TcpIpPortNumber->selectAll();
        // Of these six keys 9, 1 and 0 stay, one digit short of moving on.
        typeKeys(form, "9a1 :0");
        EXPECT_EQ(form->TcpIpPortNumber->text(), "910");
        typeKeys(form, "1");
        EXPECT_EQ(form->focusWidget(), form->TextTcpipAdressA) << "moved on after the fourth digit";
        typeKeys(form, "1.2.3.4");
        EXPECT_EQ(form->TextTcpipAdressD->text(), "4");
        // A fourth digit into the last box is cut off again.
        form->TextTcpipAdressD->deselect();
        // Puts the cursor behind the 4 with nothing selected, so 5 and 6 are added and 7 and 8
        // find the box full.
        form->TextTcpipAdressD->end(false);
        typeKeys(form, "5678");
        EXPECT_EQ(form->TextTcpipAdressD->text(), "456");
        form->cmdOK->click();
    });
    EXPECT_EQ(result, "9101:1.2.3.456");
}

TEST_F(AddressDialog, CancelAnswersTheEmptyTextAndNumbersAreTakenAsTyped) {
    EXPECT_EQ(askWith("9100:10.11.12.13",
                      [](FormTcpIp* form) {
                          // The box is changed first, so the empty result shows that Escape drops
                          // an edit.
                          typeKeys(form, "99");
                          QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
                      }),
              "");
    EXPECT_EQ(askWith("9100:10.11.12.13",
                      [](FormTcpIp* form) {
                          // setText leaves the focus in box A, where 999 then replaces the 10.
                          form->TcpIpPortNumber->setText("0");
                          typeKeys(form, "999");
                          form->cmdOK->click();
                      }),
              "0:999.11.12.13");
}

TEST_F(AddressDialog, CaptionsComeFromTheLanguageTexts) {
    askWith("9100:10.11.12.13", [](FormTcpIp* form) {
        EXPECT_EQ(form->cmdOK->text(), AllTexts::GetQText(304));
        EXPECT_EQ(form->ImageCancel->text(), AllTexts::GetQText(303));
        EXPECT_EQ(form->cmdOK->accessibleName(), form->cmdOK->text());
        EXPECT_EQ(form->TcpIpPortNumber->text(), "9100");
        EXPECT_EQ(form->TextTcpipAdressD->text(), "13");
        form->reject();
    });
}

} // namespace
