// Shared set-up of the format editor tests: a level whose two editor rights each test grants,
// a formats folder, and editors opened on the first road.
#pragma once

#include "EditTestSupport.h"
#include "app/editor/FormEditFormat.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassDirectories.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace edittest {

class FormatEditorFixture : public ::testing::Test {
  protected:
    FormatEditorFixture() {
        settings.Initialize_Allocation();
        settings.iCurrentLevel = 1;
        Grant(true, true);
        std::filesystem::create_directories(env / "formats");
        settings.TheDirectories->AvailableObjFormats = (env / "formats").string();
        settings.TheDirectories->AvailableObjCustomizedData = (env / "formats").string();
    }
    void Grant(bool edit, bool preview) {
        ClassLevel& level = settings.TheLevels.Item(1);
        for (const auto& r : ClassPrinterData::Rights()) {
            const std::string key = r.rightKey;
            const bool refused =
                (key == "DataFormatsEdit" && !edit) || (key == "DataFormatsPreview" && !preview);
            level.cDataVisible.*(r.member) = refused ? "NNN" : "YYY";
        }
    }
    // A new editor, deleted when it closes; the pointer turns null then.
    QPointer<FormEditFormat> Open() { return QPointer<FormEditFormat>(new FormEditFormat(settings)); }
    // The first road: a format or customised data edited from its text.
    QPointer<FormEditFormat> Edit(const std::string& file, bool custom) {
        QPointer<FormEditFormat> editor = Open();
        editor->Initialize_EditFormat("A", file, settings, 0, custom);
        editor->ManageTheEdit(file.empty() ? kText : testsupport::readFile(file));
        return editor;
    }
    std::string FormatFile(const std::string& name, const std::string& text) {
        const std::string file = (env / "formats" / name).string();
        testsupport::writeFile(file, text);
        return file;
    }

    const std::string kText = "\x1b"
                              "0FA\r\n\x1b"
                              "0T0010001000ABC\xe9\xff\x80 \r\n\x1b"
                              "0K\r\n";
    edittest::Env env;
    CSettings settings;
};

// Files may grow to a few bytes only while the guard lives: no new text can be written whole.
class SmallFileLimit {
  public:
    SmallFileLimit() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    SmallFileLimit(const SmallFileLimit&) = delete;
    SmallFileLimit& operator=(const SmallFileLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

} // namespace edittest
