// The format editor's faults that must lose nothing: a save the disk cannot take whole, names
// that lead out of the chosen folder, Cancel on a changed text; and the kinds that never preview.
#include "FormatEditorFixture.h"
#include "app/editor/FormSaveAs.h"
#include "app/editor/FormatPreviewPane.h"
#include "app/link/CollectionVariables.h"
#include "app/objects/ModalDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Action = ScriptedUi::RemarkAnswer::Action;
using edittest::settle;
using edittest::SmallFileLimit;

class EditFormatFaults : public edittest::FormatEditorFixture {};

TEST_F(EditFormatFaults, ASaveThatCannotBeWrittenWholeLeavesTheFileAsItWas) {
    for (const bool custom : {false, true}) {
        const std::string file = FormatFile(custom ? "W.CTM" : "W.FRM", kText);
        QPointer<FormEditFormat> editor = Edit(file, custom);
        QTest::keyClicks(editor->RichText, "Z");
        const std::string shown = editor->RichText->Bytes();
        env.ui().remarks.clear();
        {
            SmallFileLimit limit;
            editor->cmdSave->click();
            settle();
        }
        ASSERT_FALSE(editor.isNull()) << custom;
        EXPECT_EQ(testsupport::readFile(file), kText) << custom;
        ASSERT_EQ(env.ui().remarks.size(), 1u) << custom;
        EXPECT_EQ(env.ui().remarks[0].line1, "File error");
        EXPECT_EQ(env.ui().remarks[0].line2, file);
        EXPECT_TRUE(editor->CheckFormatModified->isChecked()) << custom;
        EXPECT_EQ(editor->RichText->Bytes(), shown) << custom;
        EXPECT_TRUE(editor->isVisible()) << custom;
        // Once the disk takes it again, the same editor saves.
        editor->cmdSave->click();
        settle();
        EXPECT_NE(testsupport::readFile(file), kText) << custom;
        if (editor) {
            EXPECT_FALSE(editor->CheckFormatModified->isChecked());
            editor->close();
        }
        settle();
    }
}

// A name that leads out of the chosen folder is refused as a file that cannot be created there:
// the message names the path, nothing is written anywhere, the editor keeps its changed text.
TEST_F(EditFormatFaults, SaveAsRefusesEveryNameHoldingASlash) {
    const std::string file = FormatFile("A.FRM", kText);
    std::filesystem::create_directories(env / "formats" / "sub");
    QPointer<FormEditFormat> editor = Edit(file, false);
    QTest::keyClicks(editor->RichText, "Q");
    const std::string shown = editor->RichText->Bytes();
    for (const std::string name : {"../x", "sub/x", "/tmp/brevik-x", "../../y", "x/"}) {
        env.ui().remarks.clear();
        objtest::WhenShown<FormSaveAs> dialog([&](FormSaveAs& d) {
            d.TextFileName->setText(QString::fromStdString(name));
            d.cmdSave->click();
        });
        editor->cmdSaveas->click();
        settle();
        ASSERT_FALSE(editor.isNull()) << name;
        ASSERT_EQ(env.ui().remarks.size(), 1u) << name;
        EXPECT_EQ(env.ui().remarks[0].line1, "File error") << name;
        EXPECT_NE(env.ui().remarks[0].line2.find(name + ".FRM"), std::string::npos)
            << name << ": " << env.ui().remarks[0].line2;
        EXPECT_TRUE(editor->CheckFormatModified->isChecked()) << name;
        EXPECT_EQ(editor->RichText->Bytes(), shown) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(env / "x.FRM"));
    EXPECT_FALSE(std::filesystem::exists(env / "formats" / "sub" / "x.FRM"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/brevik-x.FRM"));
    EXPECT_TRUE(std::filesystem::is_empty(env / "formats" / "sub"));
    EXPECT_EQ(testsupport::readFile(file), kText);
    env.ui().remarkAnswers.push_back({Action::Yes, ""});
    editor->close();
    settle();
}

TEST_F(EditFormatFaults, CancelOnAChangedTextAsksAndNoKeepsIt) {
    for (const bool custom : {false, true}) {
        QPointer<FormEditFormat> editor = Edit(FormatFile(custom ? "C.CTM" : "C.FRM", kText), custom);
        editor->cmdCancel->click();
        settle();
        EXPECT_TRUE(editor.isNull()) << "unchanged: no question";
        EXPECT_TRUE(env.ui().remarks.empty());

        editor = Edit(FormatFile(custom ? "C.CTM" : "C.FRM", kText), custom);
        QTest::keyClicks(editor->RichText, "k");
        const std::string shown = editor->RichText->Bytes();
        env.ui().remarkAnswers.push_back({Action::No, ""});
        editor->cmdCancel->click();
        settle();
        ASSERT_FALSE(editor.isNull()) << custom;
        ASSERT_EQ(env.ui().remarks.size(), 1u);
        EXPECT_EQ(env.ui().remarks[0].line1, "2508??");
        EXPECT_EQ(env.ui().remarks[0].line2, "2468??");
        EXPECT_EQ(editor->RichText->Bytes(), shown);
        EXPECT_TRUE(editor->CheckFormatModified->isChecked());
        EXPECT_EQ(testsupport::readFile(env / "formats" / (custom ? "C.CTM" : "C.FRM")), kText);
        env.ui().remarkAnswers.push_back({Action::Yes, ""});
        editor->cmdCancel->click();
        settle();
        EXPECT_TRUE(editor.isNull());
        EXPECT_EQ(testsupport::readFile(env / "formats" / (custom ? "C.CTM" : "C.FRM")), kText)
            << "YES drops the change";
        env.ui().remarks.clear();
    }
}

// Customised data and variables files are no formats: on no road do they reach the preview,
// so neither the temporary file nor a bitmap beside the file appears. A format is the check
// that the roads do preview.
TEST_F(EditFormatFaults, OnlyAFormatReachesThePreview) {
    // A box the preview draws.
    const std::string text = "\x1b"
                             "0FLABEL\r\n\x1b"
                             "0L0020004004000200000400004\r\n\x1b"
                             "0K\r\n";
    enum Kind { Format, Custom, Variables };
    for (const Kind kind : {Format, Custom, Variables}) {
        for (const bool view : {false, true}) {
            const std::string name = kind == Format ? "P.FRM" : kind == Custom ? "P.CTM" : "Esc_ZX.Req";
            const std::string file = FormatFile(name, text);
            std::filesystem::remove(env / "TVL.TMP");
            std::filesystem::remove(file + ".Bmp");
            QPointer<FormEditFormat> e = Open();
            if (kind == Variables)
                e->Initialize_EditVariables(file, settings, 0);
            else
                e->Initialize_EditFormat("P", file, settings, 0, kind == Custom);
            const std::string where = std::to_string(kind) + (view ? " view" : " edit");
            if (view) {
                e->GetAndDisplayPreview(file);
                e->cTheFormat().FormatTextToEdit = text;
                e->ViewTheFormat();
            } else {
                e->ManageThePreview(text);
                if (kind == Variables) {
                    ASSERT_TRUE(e->cTheFormat().PrepareTextToEdit(text, 0));
                    e->ChangeTheVariables(CollectionVariables::kSystemVariables);
                } else {
                    e->ManageTheEdit(text);
                }
            }
            e->TipDisplayImage();
            const bool previewed = kind == Format;
            EXPECT_EQ(std::filesystem::exists(env / "TVL.TMP"), previewed && !view) << where;
            EXPECT_EQ(std::filesystem::exists(file + ".Bmp"), previewed && view) << where;
            EXPECT_EQ(std::filesystem::exists(env / "TVL.TMP.Bmp"), previewed && !view) << where;
            EXPECT_EQ(e->Preview->isHidden(), !previewed) << where;
            EXPECT_TRUE(env.ui().remarks.empty())
                << where << ": " << (env.ui().remarks.empty() ? "" : env.ui().remarks[0].line2);
            e->cmdCancel->click();
            settle();
            EXPECT_TRUE(e.isNull()) << where;
            std::filesystem::remove(env / "TVL.TMP.Bmp");
        }
    }
}

} // namespace
