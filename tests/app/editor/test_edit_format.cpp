// The format editor: what each road shows by kind and rights, lossless save, failed saves that
// lose nothing, save as inside the chosen folder, and the question before a changed text closes.
#include "FormatEditorFixture.h"
#include "app/editor/FormEditFormat.h"
#include "app/editor/FormImageRotateStretch.h"
#include "app/editor/FormSaveAs.h"
#include "app/editor/FormatPreviewPane.h"
#include "app/link/CollectionVariables.h"
#include "app/objects/ModalDialogs.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassDirectories.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

using Action = ScriptedUi::RemarkAnswer::Action;
using edittest::settle;

class EditFormat : public edittest::FormatEditorFixture {};

TEST_F(EditFormat, WhatEachRoadShowsByKindFileAndRights) {
    enum Kind { Format, Custom, Variables };
    for (const Kind kind : {Format, Custom, Variables}) {
        for (const bool withFile : {true, false}) {
            for (const bool view : {false, true}) {
                for (int rights = 0; rights < 4; ++rights) {
                    const bool edit = rights & 1;
                    const bool preview = rights & 2;
                    Grant(edit, preview);
                    const std::string file = withFile ? FormatFile("T.FRM", kText) : std::string();
                    QPointer<FormEditFormat> e = Open();
                    if (kind == Variables)
                        e->Initialize_EditVariables(file, settings, 0);
                    else
                        e->Initialize_EditFormat("T", file, settings, 0, kind == Custom);
                    e->cTheFormat().PrepareTextToEdit(kText, 0);
                    if (view)
                        e->ViewTheFormat();
                    else if (kind == Variables)
                        e->ChangeTheVariables(CollectionVariables::kSystemVariables);
                    else
                        e->ChangeTheFormat();
                    const bool format = kind == Format;
                    const std::string where = std::to_string(kind) + (withFile ? " file" : " printer") +
                                              (view ? " view" : " edit") + " rights " +
                                              std::to_string(rights);
                    const std::string name = kind == Variables ? (withFile ? "T" : "") : "T";
                    int title = view ? (format ? 2309 : 2337) : (format ? 2306 : 2336);
                    if (kind == Variables && !view) title = 2366;
                    EXPECT_EQ(e->Title->text().toStdString(), std::to_string(title) + "??: " + name) << where;
                    EXPECT_EQ(!e->cmdSave->isHidden(), withFile && !view) << where;
                    EXPECT_EQ(!e->CmdSend->isHidden(), !withFile && !view && format) << where;
                    EXPECT_EQ(!e->cmdSaveas->isHidden(), !view) << where;
                    EXPECT_FALSE(e->CmdPrint->isHidden()) << where;
                    EXPECT_EQ(!e->FrameCmdPreview->isHidden(), format && edit && preview) << where;
                    EXPECT_EQ(!e->Preview->FrameCmd64_209->isHidden(), format && withFile) << where;
                    EXPECT_EQ(e->CheckEdit->isChecked(), !format || edit) << where;
                    EXPECT_EQ(e->CheckPreview->isChecked(), format && preview) << where;
                    EXPECT_EQ(e->RichText->isReadOnly(), view) << where;
                    e->cmdCancel->click();
                    settle();
                    EXPECT_TRUE(e.isNull()) << where;
                }
            }
        }
    }
}

TEST(EditText, ThePaneGivesBackEveryByteAndEveryLineEnd) {
    coretest::ensureQtApp();
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    bytes += "\r\nnext\rlone\n\n";
    FormatTextPane pane;
    pane.SetBytes(bytes);
    EXPECT_EQ(pane.Bytes(), bytes);
    // Enter ends a line as the text's lines end.
    pane.moveCursor(QTextCursor::End);
    QTest::keyClick(&pane, Qt::Key_Return);
    EXPECT_EQ(pane.Bytes(), bytes + "\r\n");
}

TEST_F(EditFormat, ASavedTextSavesAgainUnchangedAndOneKeyChangesOneCharacter) {
    std::string text = "\x1b"
                       "0FHIGH\r\n\x1b"
                       "0T0010001000";
    for (int c = 0x80; c <= 0xFF; ++c)
        text += static_cast<char>(c);
    text += "\r\n\x1b"
            "0K\r\n";
    const std::string file = FormatFile("HIGH.FRM", text);
    QPointer<FormEditFormat> editor = Edit(file, false);
    ASSERT_FALSE(editor->CheckFormatModified->isChecked());
    editor->cmdSave->click();
    settle();
    EXPECT_TRUE(editor.isNull()) << "saving a format closes the editor";
    const std::string saved = testsupport::readFile(file);
    for (int c = 0x80; c <= 0xFF; ++c)
        EXPECT_NE(saved.find(static_cast<char>(c)), std::string::npos) << c;

    editor = Edit(file, false);
    editor->cmdSave->click();
    settle();
    EXPECT_EQ(testsupport::readFile(file), saved);

    editor = Edit(file, false);
    const std::string shown = editor->RichText->Bytes();
    QTextCursor cursor = editor->RichText->textCursor();
    cursor.setPosition(static_cast<int>(shown.find("HIGH") + 2));
    editor->RichText->setTextCursor(cursor);
    QTest::keyClicks(editor->RichText, "X");
    EXPECT_TRUE(editor->CheckFormatModified->isChecked());
    editor->cmdSave->click();
    settle();
    std::string expected = saved;
    expected.insert(saved.find("HIGH") + 2, "X");
    EXPECT_EQ(testsupport::readFile(file), expected);
}

// A file saved unchanged is written back as it was read, whatever its line ends; one typed
// character changes only that character where the file's line ends are all alike.
TEST_F(EditFormat, AFileKeepsItsOwnLineEndsAndEnding) {
    const std::string F = "\x1b"
                          "0";
    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c)
        high += static_cast<char>(c);
    struct Case {
        const char* what;
        std::string text;
        bool custom;
        bool typingKeepsTheRest; // every line ends alike
    };
    const std::vector<Case> cases = {
        {"CR LF", F + "FHIGH\r\n" + F + "T0010001000" + high + "\r\n" + F + "K\r\n", false, true},
        {"LF", F + "FHIGH\n" + F + "T0010001000" + high + "\n" + F + "K\n", false, true},
        {"CR LF with the upload end and the writer's CR LF", F + "FHIGH\r\n" + F + "K\r\nOK\n\r\n", false,
         true},
        {"LF with the upload end", F + "FHIGH\n" + F + "K\nOK\n", false, true},
        {"no line end at the end", F + "FHIGH\r\n" + F + "K", false, true},
        {"mixed", F + "FHIGH\r\n" + F + "T1\n" + F + "K\r\n\r\n", false, false},
        {"customised data, CR LF", F + "DHIGH one\r\n" + F + "Dline two\r\n", true, true},
        {"customised data, mixed", F + "DHIGH one\n" + F + "Dline two\r\n", true, false},
    };
    for (const Case& c : cases) {
        const std::string file = FormatFile(c.custom ? "KEEP.CTM" : "KEEP.FRM", c.text);
        QPointer<FormEditFormat> editor = Edit(file, c.custom);
        editor->cmdSave->click();
        settle();
        EXPECT_EQ(testsupport::readFile(file), c.text) << c.what;
        if (editor) editor->close();
        settle();
        if (!c.typingKeepsTheRest) continue;

        editor = Edit(file, c.custom);
        QTextCursor cursor = editor->RichText->textCursor();
        cursor.setPosition(static_cast<int>(editor->RichText->Bytes().find("HIGH") + 2));
        editor->RichText->setTextCursor(cursor);
        QTest::keyClicks(editor->RichText, "X");
        editor->cmdSave->click();
        settle();
        std::string expected = c.text;
        expected.insert(c.text.find("HIGH") + 2, "X");
        EXPECT_EQ(testsupport::readFile(file), expected) << c.what;
        if (editor) editor->close();
        settle();
    }
}

// The variables road converts the text before the editor sees it, and a refresh shows the text
// again converted for the printer: neither changes what an unchanged save writes.
TEST_F(EditFormat, VariablesAndARefreshedFormatSaveUnchangedAsRead) {
    const std::string variables = "\x1b"
                                  "0XSYSSPEED 150\r\n\x1b"
                                  "0XSYSLANG 2\r\nOK\n\r\n";
    const std::string file = FormatFile("Esc_ZX.Req", variables);
    QPointer<FormEditFormat> editor = Open();
    editor->Initialize_EditVariables(file, settings, 0);
    ASSERT_TRUE(editor->cTheFormat().PrepareTextToEdit(variables, 0));
    editor->ChangeTheVariables(CollectionVariables::kSystemVariables);
    editor->cmdSave->click();
    settle();
    ASSERT_FALSE(editor.isNull()) << "a variables file stays open after a save";
    EXPECT_EQ(testsupport::readFile(file), variables);
    editor->close();
    settle();

    const std::string format = FormatFile("R.FRM", kText);
    editor = Edit(format, false);
    editor->CmdRefreshPreview->click();
    EXPECT_FALSE(editor->CheckFormatModified->isChecked());
    editor->cmdSave->click();
    settle();
    EXPECT_EQ(testsupport::readFile(format), kText);
}

TEST_F(EditFormat, SavingCustomisedDataKeepsTheEditorOpenWithTheFlagClear) {
    const std::string file = FormatFile("DATA.CTM", "line one\r\nline two\r\n");
    QPointer<FormEditFormat> editor = Edit(file, true);
    QTest::keyClicks(editor->RichText, "new ");
    editor->cmdSave->click();
    settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_FALSE(editor->CheckFormatModified->isChecked());
    EXPECT_NE(testsupport::readFile(file).find("new line one"), std::string::npos);
    editor->close();
    settle();
}

TEST_F(EditFormat, AFailedSaveShowsTheFileErrorAndLosesNothing) {
    std::filesystem::create_directories(env / "gone");
    const std::string file = (env / "gone" / "A.FRM").string();
    testsupport::writeFile(file, kText);
    QPointer<FormEditFormat> editor = Edit(file, false);
    QTest::keyClicks(editor->RichText, "Z");
    const std::string shown = editor->RichText->Bytes();
    std::filesystem::remove_all(env / "gone");
    editor->cmdSave->click();
    settle();
    ASSERT_FALSE(editor.isNull());
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, "File error");
    EXPECT_EQ(env.ui().remarks[0].line2, file);
    EXPECT_TRUE(editor->CheckFormatModified->isChecked());
    EXPECT_EQ(editor->RichText->Bytes(), shown);
    env.ui().remarkAnswers.push_back({Action::Yes, ""});
    editor->close();
    settle();
}

TEST_F(EditFormat, AFailedSaveAsLeavesTheOlderFileAsItWas) {
    const std::string file = FormatFile("A.FRM", kText);
    const std::string older = std::string(4, 'o');
    const std::string target = FormatFile("B.FRM", older);
    QPointer<FormEditFormat> editor = Edit(file, false);
    env.ui().remarkAnswers.push_back({Action::Yes, ""}); // replace B.FRM
    objtest::WhenShown<FormSaveAs> dialog([](FormSaveAs& d) {
        d.TextFileName->setText("B");
        d.cmdSave->click();
    });
    // Files may grow to 8 bytes only: the new text cannot be written whole.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    editor->cmdSaveas->click();
    settle();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(testsupport::readFile(target), older);
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(testsupport::readFile(target), older);
    ASSERT_EQ(env.ui().remarks.size(), 2u);
    EXPECT_EQ(env.ui().remarks[1].line1, "File error");
    EXPECT_EQ(env.ui().remarks[1].line2, target);
    editor->close();
    settle();
}

TEST_F(EditFormat, SaveAsWritesOnlyInsideTheChosenFolder) {
    const std::string file = FormatFile("A.FRM", kText);
    QPointer<FormEditFormat> editor = Edit(file, false);
    {
        objtest::WhenShown<FormSaveAs> escape([](FormSaveAs& d) {
            d.TextFileName->setText("../x");
            d.cmdSave->click();
        });
        editor->cmdSaveas->click();
        settle();
    }
    ASSERT_FALSE(editor.isNull());
    EXPECT_FALSE(std::filesystem::exists(env / "x.FRM"));
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, "File error");

    objtest::WhenShown<FormSaveAs> fine([](FormSaveAs& d) {
        d.TextFileName->setText("COPY");
        d.cmdSave->click();
    });
    editor->cmdSaveas->click();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_NE(testsupport::readFile(env / "formats" / "COPY.FRM").find("T0010001000ABC"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(file), kText);
}

TEST_F(EditFormat, ClosingAChangedTextAsksAndNoKeepsIt) {
    QPointer<FormEditFormat> editor = Edit(FormatFile("A.FRM", kText), false);
    editor->close();
    settle();
    EXPECT_TRUE(editor.isNull()) << "an unchanged text closes without a question";
    EXPECT_TRUE(env.ui().remarks.empty());

    QPointer<FormEditFormat> first = Edit(FormatFile("A.FRM", kText), false);
    QPointer<FormEditFormat> second = Edit(FormatFile("B.FRM", kText), false);
    QTest::keyClicks(first->RichText, "1");
    QTest::keyClicks(second->RichText, "2");
    env.ui().remarkAnswers.push_back({Action::No, ""});
    env.ui().remarkAnswers.push_back({Action::No, ""});
    first->close();
    settle();
    second->close();
    settle();
    ASSERT_EQ(env.ui().remarks.size(), 2u);
    EXPECT_EQ(env.ui().remarks[0].line1, "2508??");
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first->RichText->Bytes().substr(0, 1), "1");
    env.ui().remarkAnswers.push_back({Action::Yes, ""});
    first->cmdCancel->click();
    settle();
    EXPECT_TRUE(first.isNull());
    env.ui().remarkAnswers.push_back({Action::Yes, ""});
    second->close();
    settle();
}

TEST_F(EditFormat, PrintSendsTheWholeTextOrTheSelectionAndCancelPrintsNothing) {
    QPointer<FormEditFormat> editor = Edit(FormatFile("P.CTM", "first\nsecond\n"), true);
    const std::string pdf = (env / "out.pdf").string();
    env.ui().printAnswers = {pdf, pdf, ""};
    editor->CmdPrint->click();
    ASSERT_EQ(env.ui().printedTexts.size(), 1u);
    EXPECT_EQ(env.ui().printedTexts[0].toStdString(), "first\nsecond\n");
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    QTextCursor cursor = editor->RichText->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    editor->RichText->setTextCursor(cursor);
    editor->CmdPrint->click();
    ASSERT_EQ(env.ui().printedTexts.size(), 2u);
    EXPECT_EQ(env.ui().printedTexts[1].toStdString(), "sec");
    editor->CmdPrint->click();
    EXPECT_EQ(env.ui().printedTexts.size(), 2u) << "cancelled";
    editor->close();
    settle();
}

TEST_F(EditFormat, ADoubleClickOnThePreviewOpensTheViewerModallyOnItsBitmap) {
    QPointer<FormEditFormat> editor = Edit(FormatFile("D.FRM", kText), false);
    editor->show();
    const std::string bitmap = (env / "shown.bmp").string();
    QImage picture(40, 20, QImage::Format_Mono);
    picture.fill(1);
    ASSERT_TRUE(picture.save(QString::fromStdString(bitmap), "BMP"));

    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<FormImageRotateStretch*>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        reached = true;
        EXPECT_TRUE(viewer->isModal());
        EXPECT_EQ(viewer->PictureSrc.size(), QSize(40, 20));
        EXPECT_EQ(viewer->parentWidget(), editor.data());
        viewer->reject();
    });
    emit editor->Preview->PictureDoubleClicked(QString::fromStdString(bitmap));
    EXPECT_TRUE(reached);
    EXPECT_NE(editor->cursor().shape(), Qt::WaitCursor);
    editor->close();
    settle();
}

} // namespace
