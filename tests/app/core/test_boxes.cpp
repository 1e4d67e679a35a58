/*
 * Checks the message box and the yes/no questions built on it, the waiting window, timed waits,
 * date texts, the status bar, the window title and stored window placement. Box tests either drive
 * a real widget or let the scripted UI of a ProgramFolder answer and then read the requests it
 * recorded. A modal box blocks its caller, so what the user does is queued before the box opens,
 * and that action also has to close it. Tests that need the real waiting window or status bar
 * install a QtUi with SetUi first.
 */
#include "CoreTestSupport.h"

#include "app/core/AppSettings.h"
#include "app/core/Displays.h"
#include "app/core/FormWaiting.h"
#include "app/core/QtUi.h"
#include "app/core/Remark.h"
#include "app/core/TimeModule.h"
#include "platform/Secrets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <thread>

#include <gtest/gtest.h>

using coretest::ProgramFolder;

// The font configuration library keeps a cache for the life of the process that the leak checker
// of the sanitizer build reports once the windows here have laid out their texts; it is not ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    // The sanitizer runtime finds this function by its exact name, hence the C linkage and the
    // default visibility. Each line of the text is one suppression, matched against the stack of
    // the leaked allocation.
    return "leak:libfontconfig.so\n";
}

namespace {

// An empty password means a question without a gate; both captions are set, so NO and YES are
// shown.
RemarkRequest question(const std::string& password = std::string()) {
    RemarkRequest r;
    r.line1 = "Delete?";
    r.line2 = "LOGO.FRM";
    r.noCaption = "No";
    r.yesCaption = "Yes";
    r.password = password;
    return r;
}

// Runs `action` on the box once it is up, while QtUi shows it modal.
RemarkResult showWith(const RemarkRequest& request, std::function<void(Remark&)> action) {
    // ShowRemark returns only when the box is closed, so the action is queued first and runs from
    // the event loop of the open box. The action must close the box, or the call below does not
    // come back.
    QTimer::singleShot(0, [action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<Remark*>(w); box && box->isVisible()) {
                // The action may close the box, so the loop ends here instead of going on through
                // a list of windows taken before.
                action(*box);
                return;
            }
    });
    QtUi ui;
    return ui.ShowRemark(request);
}

} // namespace

// The gate compares the whole text exactly: neither a correct beginning, nor an extra character,
// nor other letter case opens it. The last part checks that the YES handler tests the password
// itself and does not rely on the button being disabled.
TEST(RemarkBox, PasswordGateKeepsYesDisabledUntilTheExactPassword) {
    ProgramFolder folder;
    Remark box;
    box.Prepare(question("7319"));
    box.show();
    EXPECT_FALSE(box.FramePassword->isHidden());
    EXPECT_EQ(box.txtPassword->echoMode(), QLineEdit::Password);
    QTest::keyClicks(box.txtPassword, "73");
    EXPECT_EQ(box.txtPassword->displayText(), "**") << "the field shows a star for each character";
    EXPECT_FALSE(box.CmdYES->isEnabled());
    // The row with a trailing blank passes through the right password while it is typed, so YES is
    // enabled for a moment and has to be disabled again by the fifth key. It also shows that
    // blanks are not trimmed.
    const std::pair<const char*, bool> typed[] = {
        {"7", false}, {"731", false}, {"7319", true}, {"7319 ", false}, {"73190", false}, {"", false},
    };
    for (const auto& [text, enabled] : typed) {
        // Each row starts from an empty field; for the last row no key is sent and the state comes
        // from this clearing alone.
        box.txtPassword->clear();
        QTest::keyClicks(box.txtPassword, text);
        EXPECT_EQ(box.CmdYES->isEnabled(), enabled) << '"' << text << '"';
    }
    // Case matters.
    ProgramFolder again;
    Remark letters;
    letters.Prepare(question("Ab"));
    letters.show();
    QTest::keyClicks(letters.txtPassword, "ab");
    EXPECT_FALSE(letters.CmdYES->isEnabled());
    // YES clicked while the field is wrong leaves the box open and unconfirmed.
    letters.CmdYES->setEnabled(true);
    // A disabled button ignores click(), so YES was enabled by hand to get its handler to run with
    // the wrong text in the field.
    letters.CmdYES->click();
    EXPECT_TRUE(letters.isVisible());
    EXPECT_FALSE(letters.DisplayConfirmed);
}

TEST(RemarkBox, YesWithTheRightPasswordConfirms) {
    ProgramFolder folder;
    const RemarkResult result = showWith(question("7319"), [](Remark& box) {
        QTest::keyClicks(box.txtPassword, "7319");
        // Return goes to the password field, not to the button, and still has to count as YES once
        // the gate is open.
        QTest::keyClick(box.txtPassword, Qt::Key_Return);
    });
    EXPECT_TRUE(result.confirmed);
    EXPECT_FALSE(result.canceled);
}

// The typed text is one digit short. Return must neither confirm nor close the box, and the NO
// click is then what lets ShowRemark return.
TEST(RemarkBox, EnterDoesNothingWhileTheGateIsClosed) {
    ProgramFolder folder;
    const RemarkResult result = showWith(question("7319"), [](Remark& box) {
        QTest::keyClicks(box.txtPassword, "731");
        QTest::keyClick(box.txtPassword, Qt::Key_Return);
        EXPECT_TRUE(box.isVisible());
        box.CmdNO->click();
    });
    EXPECT_FALSE(result.confirmed);
}

// Closing the window in a question is the same as NO: neither flag is set, so a caller cannot take
// it for a confirmation or for a cancel.
TEST(RemarkBox, EscapeInAQuestionDoesNothingAndTheCloseBoxAnswersNo) {
    ProgramFolder folder;
    const RemarkResult result = showWith(question(), [](Remark& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible()) << "Esc must leave a question open";
        box.close();
    });
    EXPECT_FALSE(result.confirmed);
    EXPECT_FALSE(result.canceled);
}

// Without captions there is no YES or NO, and the cancel button is the only way out. Esc therefore
// sets both flags: the message was acknowledged, and it was left by the cancel key.
TEST(RemarkBox, EscapeOnAPlainMessageClosesItAsConfirmedAndCancelled) {
    ProgramFolder folder;
    RemarkRequest message;
    message.line1 = "Error";
    message.line2 = "File not found";
    // A cancel flag that is not empty is what brings up the cancel button;
    // EmptyTextsHideTheirControls shows it hidden without one.
    message.cancelFlag = "esc";
    const RemarkResult result = showWith(message, [](Remark& box) {
        EXPECT_TRUE(box.CmdYES->isHidden());
        EXPECT_TRUE(box.CmdNO->isHidden());
        EXPECT_FALSE(box.ImageCancel->isHidden());
        EXPECT_TRUE(box.ImageCancel->text().isEmpty());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_TRUE(result.confirmed);
    EXPECT_TRUE(result.canceled);
}

TEST(RemarkBox, EmptyTextsHideTheirControls) {
    ProgramFolder folder;
    Remark box;
    RemarkRequest nothing;
    nothing.line2 = "body";
    box.Prepare(nothing);
    // The box is prepared but never shown, so isVisible() would be false for every control.
    // isHidden() tells a control that was hidden itself from one whose window is just not up yet.
    EXPECT_TRUE(box.Remark1->isHidden());
    EXPECT_FALSE(box.Remark2->isHidden());
    EXPECT_TRUE(box.CmdYES->isHidden());
    EXPECT_TRUE(box.CmdNO->isHidden());
    EXPECT_TRUE(box.ImageCancel->isHidden());
    EXPECT_TRUE(box.FramePassword->isHidden());
    EXPECT_EQ(box.Remark2->text(), "body");
}

// The scripted answers are used in order: Yes for the first question, the close box for the
// second, which has to come back as false.
TEST(Displays, AskYesNoUsesTheYesAndNoWordsAndAnswersTheUsersChoice) {
    ProgramFolder folder;
    folder.ui().remarkAnswers = {{ScriptedUi::RemarkAnswer::Yes, ""},
                                 {ScriptedUi::RemarkAnswer::CloseBox, ""}};
    EXPECT_TRUE(Displays::AskYesNo("Delete?", "LOGO.FRM", "unused"));
    EXPECT_FALSE(Displays::AskYesNo("Delete?", "LOGO.FRM"));
    ASSERT_EQ(folder.ui().remarks.size(), 2u);
    EXPECT_EQ(folder.ui().remarks[0].yesCaption, "Yes");
    EXPECT_EQ(folder.ui().remarks[0].noCaption, "No");
    // The third text given to the first question ends up neither as a cancel flag nor as a
    // password, so the box stays a plain question.
    EXPECT_TRUE(folder.ui().remarks[0].cancelFlag.empty());
    EXPECT_TRUE(folder.ui().remarks[0].password.empty());
}

// An empty password argument stands for the stored confirmation password, not for a question
// without one. The steps build on each other: the default value, a changed one, one stored in
// clear, a lost key, and last a password given by the caller.
TEST(Displays, EmptyPasswordAsksForTheConfirmationPassword) {
    ProgramFolder folder;
    testsupport::writeFile(folder / "Brevik_defaults.ini", "[Passwords]\r\nRepairConfirmation=183426\r\n");
    // The second part of a scripted answer is what the user types into the password field before
    // clicking YES.
    folder.ui().remarkAnswers = {{ScriptedUi::RemarkAnswer::Yes, "183426"}};
    EXPECT_TRUE(Displays::AskYesNoWithPassword("Repair?", "", ""));
    EXPECT_EQ(folder.ui().remarks.back().password, "183426");

    // A changed confirmation password is stored enciphered and asked from then on.
    ASSERT_TRUE(Displays::SetConfirmationPassword("555111"));
    // The raw setting is read here, to see the stored form and not the password that Displays
    // makes of it.
    const std::string stored = AppSettings::GetSetting("Passwords", "RepairConfirmation");
    EXPECT_TRUE(platform::secrets::isEnciphered(stored));
    EXPECT_EQ(stored.find("555111"), std::string::npos);
    // The former password is typed on purpose: it must no longer confirm.
    folder.ui().remarkAnswers = {{ScriptedUi::RemarkAnswer::Yes, "183426"}};
    EXPECT_FALSE(Displays::AskYesNoWithPassword("Repair?", "", ""));
    EXPECT_EQ(folder.ui().remarks.back().password, "555111");

    // A value found in clear is asked and kept enciphered from then on.
    ASSERT_TRUE(AppSettings::SaveSetting("Passwords", "RepairConfirmation", "424242"));
    folder.ui().remarkAnswers = {{ScriptedUi::RemarkAnswer::Yes, "424242"}};
    EXPECT_TRUE(Displays::AskYesNoWithPassword("Repair?", "", ""));
    // Asking the question has rewritten the setting as a side effect, without any call that sets
    // the password.
    const std::string rewritten = AppSettings::GetSetting("Passwords", "RepairConfirmation");
    EXPECT_TRUE(platform::secrets::isEnciphered(rewritten));
    // decipher answers an optional, so a value that cannot be deciphered fails the comparison
    // instead of passing as an empty text.
    EXPECT_EQ(platform::secrets::decipher(rewritten), std::optional<std::string>("424242"));
    // Leaves an enciphered value in the settings, so that the next step has something that cannot
    // be read without the key.
    ASSERT_TRUE(Displays::SetConfirmationPassword("555111"));

    // With the key lost the question cannot be confirmed at all, never without a password.
    std::filesystem::remove(platform::secrets::keyFilePath());
    // YES with nothing typed would confirm if a failed deciphering were taken for an empty
    // password and the gate dropped.
    folder.ui().remarkAnswers = {{ScriptedUi::RemarkAnswer::Yes, ""}};
    EXPECT_FALSE(Displays::AskYesNoWithPassword("Repair?", "", ""));
    AppSettings::DeleteSection("Passwords");

    // A level's own password is asked as given.
    folder.ui().remarkAnswers = {{ScriptedUi::RemarkAnswer::Yes, "7319"}};
    EXPECT_TRUE(Displays::AskYesNoWithPassword("Repair?", "", "7319"));
}

// Each line falls back to its default by itself: an empty first line does not move the second text
// up, and a text given later replaces the default shown before.
TEST(WaitingWindow, EmptyLinesShowTheDefaultTextsAndLineTwoIsLineTwo) {
    ProgramFolder folder;
    FormWaiting form;
    form.Load();
    form.ShowLines("", "");
    EXPECT_EQ(form.Remark1->text(), "Please wait");
    EXPECT_EQ(form.Remark2->text(), "Working");
    form.ShowLines("", "second");
    EXPECT_EQ(form.Remark1->text(), "Please wait");
    EXPECT_EQ(form.Remark2->text(), "second");
    form.Close();
    EXPECT_FALSE(form.isVisible());
}

// Runs a cancel through the real window and a polling loop as a long operation would have it. ON
// clears the flag and OFF leaves it, so the operation can still ask after the window is gone why
// its loop ended.
TEST(WaitingWindow, RunningWaitSeesTheCancelClickAndTheFlagOutlivesSwitchOff) {
    ProgramFolder folder;
    SetUi(std::make_unique<QtUi>());
    // Drops any shared window made by an earlier UI, so that the ON below creates one through the
    // QtUi just installed.
    Displays::ForgetSharedWaitingWindow();
    Displays::ShowWaitingForm("ON", "Reading", "");
    EXPECT_FALSE(Displays::IsWaitingCanceled());

    // Displays does not hand out its shared window, so it is looked up among the visible top-level
    // windows.
    FormWaiting* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FormWaiting*>(w); f && f->isVisible()) shown = f;
    ASSERT_NE(shown, nullptr);
    // The key press is delivered only if the wait in the loop below serves events. With the window
    // as context the timer does not fire once the window is destroyed.
    QTimer::singleShot(20, shown, [shown] { QTest::keyClick(shown, Qt::Key_Escape); });

    // A long operation's loop: waits and polls until the user cancels.
    int rounds = 0;
    // The round limit ends the loop when the cancel never arrives: 2000 rounds of 5 ms are at
    // least 10 seconds.
    while (!Displays::IsWaitingCanceled() && rounds < 2000) {
        TimeModule::WaitSeconds(0.005);
        ++rounds;
    }
    EXPECT_TRUE(Displays::IsWaitingCanceled());
    EXPECT_TRUE(shown->isVisible()) << "cancel only sets the flag";
    Displays::ShowWaitingForm("OFF");
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(Displays::IsWaitingCanceled());
    // The switch word is accepted in any of the letter cases used here, and switching on again
    // starts with a cleared flag.
    Displays::ShowWaitingForm("on", "again", "");
    EXPECT_FALSE(Displays::IsWaitingCanceled());
    Displays::ShowWaitingForm("Off");
    Displays::ForgetSharedWaitingWindow();
}

// The caller's pointer is filled by the first ON and reused by the second, so the UI creates a
// single window. A cancel on it is seen through that pointer only; the shared flag stays false.
TEST(WaitingWindow, OwnInstanceIsCreatedOnceAndDoesNotAnswerTheSharedFlag) {
    ProgramFolder folder;
    std::shared_ptr<WaitingWindow> own;
    Displays::ShowWaitingForm("ON", "a", "b", true, own);
    ASSERT_TRUE(own);
    auto* first = own.get();
    Displays::ShowWaitingForm("ON", "a", "b", true, own);
    EXPECT_EQ(own.get(), first);
    ASSERT_EQ(folder.ui().waitingWindows.size(), 1u);
    folder.ui().waitingWindows[0]->canceled = true;
    EXPECT_TRUE(own->DisplayCanceled());
    EXPECT_FALSE(Displays::IsWaitingCanceled());
    Displays::ShowWaitingForm("OFF", "", "", true, own);
    EXPECT_FALSE(folder.ui().waitingWindows[0]->shown);
}

// The timer is due after 10 ms of a 200 ms wait. A wait that merely slept would return with the
// flag still false.
TEST(TimeModuleWait, EventsAreServedWhileWaiting) {
    ProgramFolder folder;
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    TimeModule::WaitSeconds(0.2);
    EXPECT_TRUE(fired);
    TimeModule::WaitSeconds(0); // ends once the clock moved on
}

// The timer fires after 20 ms while one wait may last 10 seconds, so a wait that ran to its bound
// would break the 5 second limit checked at the end.
TEST(TimeModuleWait, AWaitForEventsEndsWhenOneComesNotWhenItsBoundPasses) {
    ProgramFolder folder;
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    const auto start = std::chrono::steady_clock::now();
    // Looped because some other event may end a wait before the timer has fired.
    while (!fired && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        TimeModule::YieldOrWait(std::chrono::seconds(10));
    EXPECT_TRUE(fired);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The sleeps last at least as long as asked, so a slow machine only makes the loop quieter, which
// suits the lower bounds. After 30 ms the allowance lies between 1 ms and the longest pass; after
// 150 ms without progress it has reached the longest pass.
TEST(TimeModuleWait, AnIdleLoopWaitsLongerTheQuieterItIsUpToItsBound) {
    using namespace std::chrono_literals;
    TimeModule::IdleWait idle;
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(idle.QuietFor(20ms));
    EXPECT_GE(idle.Allowance(), 1ms);
    EXPECT_LE(idle.Allowance(), TimeModule::IdleWait::kLongestPass);
    idle.Progress();
    EXPECT_FALSE(idle.QuietFor(1s)) << "progress makes the loop busy again";
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(idle.Allowance(), TimeModule::IdleWait::kLongestPass);
}

TEST(TimeModuleWait, HourglassOnlyWhenThePointerIsNotKept) {
    ProgramFolder folder;
    QWidget window;
    window.setCursor(Qt::CrossCursor);
    // With the second argument true the window's own pointer is left alone.
    TimeModule::WaitWithHourglass(0, true, &window);
    EXPECT_EQ(window.cursor().shape(), Qt::CrossCursor);

    Qt::CursorShape during = Qt::ArrowCursor;
    // The pointer can only be sampled from inside the wait, by a timer that the wait serves.
    QTimer::singleShot(0, [&] { during = window.cursor().shape(); });
    TimeModule::WaitWithHourglass(0.05, false, &window);
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor) << "back to the default pointer";
    // A null window is accepted: the wait runs without a pointer to change.
    TimeModule::WaitWithHourglass(0, false, nullptr);
}

// The text matches the pattern: '9' a digit, '?' a digit or nothing, any other character itself.
bool matchesDigits(const std::string& text, const std::string& pattern) {
    // t counts the characters matched so far. Pattern "9?" takes "7" and "12", but "123" leaves t
    // at 2 of 3 and fails at the final comparison.
    std::size_t t = 0;
    for (const char p : pattern) {
        // The length is tested first, so the end of the text counts as no digit: '?' then matches
        // nothing and '9' fails.
        const bool digit = t < text.size() && text[t] >= '0' && text[t] <= '9';
        if (p == '9' || p == '?') {
            if (digit)
                ++t;
            else if (p == '9')
                return false;
        } else if (t < text.size() && text[t] == p) {
            ++t;
        } else {
            return false;
        }
    }
    return t == text.size();
}

// For the long form "7 Mar 2024, 14:05" the first blank is at 1, the month is the three characters
// from 2, and the rest from 5 is " 2024, 14:05". The short form has the day and month in two
// digits each, so its year starts at position 6.
TEST(TimeModuleDates, TodaysTextsAndTheirParts) {
    const std::string shortText = TimeModule::GetNowShortText();
    EXPECT_TRUE(matchesDigits(shortText, "99 99 9999")) << shortText;
    const std::string longText = TimeModule::GetNowLongText();
    const auto firstBlank = longText.find(' ');
    // The positions below are counted from this blank, so the test stops here when there is none.
    ASSERT_NE(firstBlank, std::string::npos) << longText;
    EXPECT_TRUE(matchesDigits(longText.substr(0, firstBlank), "9?")) << longText;
    EXPECT_NE(longText[0], '0') << "the day has no leading zero";
    const std::string monthName = longText.substr(firstBlank + 1, 3);
    const std::string months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec";
    EXPECT_NE(months.find(monthName), std::string::npos) << longText;
    EXPECT_TRUE(matchesDigits(longText.substr(firstBlank + 4), " 9999, 99:99")) << longText;

    int16_t day = 0;
    int16_t month = 0;
    int16_t year = 0;
    EXPECT_TRUE(TimeModule::SplitDate("07 03 2024", day, month, year));
    EXPECT_EQ(day, 7);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, 2024);
    EXPECT_TRUE(TimeModule::SplitDate(shortText, day, month, year));
    EXPECT_EQ(std::to_string(year), shortText.substr(6));
}

// ON shows a hidden bar, and with an empty text it keeps what the panel said. Off empties the
// panel, ignores the text passed along and leaves the bar itself in view.
TEST(StatusBar, OnShowsTheTextOffEmptiesTheFirstPanel) {
    ProgramFolder folder;
    SetUi(std::make_unique<QtUi>());
    QStatusBar bar;
    bar.hide();
    Displays::SetStatusPanelText("ON", "Reading the printer", &bar);
    EXPECT_FALSE(bar.isHidden());
    // A new QStatusBar has no child of this name, so the first call must have made the panel.
    auto* panel = bar.findChild<QLabel*>("Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), "Reading the printer");
    Displays::SetStatusPanelText("on", "", &bar);
    EXPECT_EQ(panel->text(), "Reading the printer");
    Displays::SetStatusPanelText("Off", "ignored", &bar);
    EXPECT_TRUE(panel->text().isEmpty());
    EXPECT_FALSE(bar.isHidden());
}

// The comma appears only between two texts; with one of them empty the other follows the blanks
// directly.
TEST(WindowTitle, BaseEighteenBlanksAndTheTexts) {
    ProgramFolder folder;
    Software::WindowTitleBase() = "Brevik";
    const std::string blanks(18, ' ');
    EXPECT_EQ(Displays::BuildWindowTitle("A", "B"), "Brevik" + blanks + "A,B");
    EXPECT_EQ(Displays::BuildWindowTitle("", "B"), "Brevik" + blanks + "B");
    EXPECT_EQ(Displays::BuildWindowTitle("A", ""), "Brevik" + blanks + "A");
    EXPECT_EQ(Displays::BuildWindowTitle("", ""), "Brevik" + blanks);
    // With the base emptied the title still starts with a name, not with the blanks.
    Software::WindowTitleBase().clear();
    EXPECT_EQ(Displays::BuildWindowTitle("", ""), "BrevikCoreTest - Tarvolin" + blanks);
}

// An empty section name stands for the window's object name, which is how the first save and the
// later loads by name meet in one section.
TEST(WindowPlacement, NothingStoredLeavesTheWindowAndARoundTripRestoresIt) {
    ProgramFolder folder;
    AppSettings::DeleteSection("PlacementTest");
    QWidget window;
    window.setObjectName("PlacementTest");
    window.setGeometry(40, 50, 300, 200);
    Displays::LoadFormPlacement(&window, "", false);
    EXPECT_EQ(window.geometry(), QRect(40, 50, 300, 200));
    Displays::SaveFormPlacement(&window, "");
    // Sizes are stored in units of 15 to the pixel: a width of 300 becomes 4500.
    EXPECT_EQ(AppSettings::GetSetting("PlacementTest", "MainWidth"), "4500");
    QWidget other;
    other.setGeometry(1, 2, 3, 4);
    Displays::LoadFormPlacement(&other, "PlacementTest", true);
    EXPECT_EQ(other.pos(), QPoint(40, 50));
    // With the last argument true only the position is restored, and the window keeps its own
    // size.
    EXPECT_EQ(other.size(), QSize(3, 4));
    // An unreadable value ends the reading; what came before stays.
    AppSettings::SaveSetting("PlacementTest", "MainTop", "x");
    QWidget third;
    third.setGeometry(7, 8, 9, 10);
    Displays::LoadFormPlacement(&third, "PlacementTest", false);
    // The left edge is read before the top one: 40 is taken from the settings, and the unreadable
    // top leaves the 8 the window had.
    EXPECT_EQ(third.pos(), QPoint(40, 8));
    AppSettings::DeleteSection("PlacementTest");
}

// Rectangles in failure messages as x,y wxh.
static void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

// geometry() leaves the frame out and frameGeometry() includes it. Saving one and restoring the
// other would move the window by the frame's width at each round, so three rounds make such a
// drift add up.
TEST(WindowPlacement, SaveAndLoadRoundsKeepAFramedWindowInPlace) {
    ProgramFolder folder;
    AppSettings::DeleteSection("PlacementRounds");
    QWidget window;
    window.setGeometry(120, 90, 400, 300);
    window.show();
    // The frame's size is known only after the window system has put the window up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect placed = window.geometry();
    const QRect framed = window.frameGeometry();
    // Without a frame both rectangles are equal and the test would prove nothing, so it stops
    // here.
    ASSERT_NE(framed, placed) << "the window system gives the window a frame";
    for (int round = 1; round <= 3; ++round) {
        Displays::SaveFormPlacement(&window, "PlacementRounds");
        Displays::LoadFormPlacement(&window, "PlacementRounds", false);
        // Lets the move and resize events of the load arrive before the geometry is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(window.geometry(), placed) << "round " << round;
        EXPECT_EQ(window.frameGeometry(), framed) << "round " << round;
    }
    // A new window of the same kind, placed before it is shown, opens where the first stood.
    QWidget next;
    next.setGeometry(1, 2, 30, 40);
    // This window has no frame yet when the placement is applied, yet it has to land in the same
    // place once it gets one.
    Displays::LoadFormPlacement(&next, "PlacementRounds", false);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_EQ(next.geometry(), placed);
    EXPECT_EQ(next.frameGeometry(), framed);
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    AppSettings::DeleteSection("PlacementRounds");
}

// SaveFormPlacement returns no result, so a failed write has to be found through the pending
// failure. The settings file must keep its former content.
TEST(WindowPlacement, AFailedSaveIsLeftPendingForTheCallersTrap) {
    ProgramFolder folder;
    // Makes sure that the settings file exists, so that there is a content to compare with
    // afterwards.
    ASSERT_TRUE(AppSettings::SaveSetting("PlacementFailure", "Present", "1"));
    const std::string file = AppSettings::Store().filePath();
    const std::string before = testsupport::readFile(file);
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    // A file-size limit makes the store's file impossible to write, as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of this signal ends the process. Ignored, the write beyond the limit
    // fails with an error instead, so this comes before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // Only the soft limit is lowered, which a process may raise again up to the hard one. 20 spare
    // bytes cannot hold the 400 character section name saved below.
    limited.rlim_cur = before.size() + 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Displays::SaveFormPlacement(&window, std::string(400, 'W'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit holds for the whole process, so it is lifted before the signal gets its former
    // handling back and before anything else is written.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(ErrorMng::IsFailurePending());
    EXPECT_EQ(testsupport::readFile(file), before);
    ErrorMng::ClearPendingFailure();
    AppSettings::DeleteSection("PlacementFailure");
}
