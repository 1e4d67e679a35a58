// Scripted stand-ins for the host program's boxes: every box is recorded and answered from a
// list given by the test, so no test ever waits for a person.
#pragma once

#include "vazi/commands/MessageBoxText.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <unistd.h>
#include <vector>

namespace testboxes {

struct Box {
    std::string caption;
    std::string text;
    std::int32_t type;
};

class ScriptedBoxes {
  public:
    explicit ScriptedBoxes(std::deque<std::int32_t> answers = {}) : answers_(std::move(answers)) {
        vazi::SetUserInterfaceCallbacks(&ScriptedBoxes::box, &ScriptedBoxes::browse, this);
    }
    ~ScriptedBoxes() { vazi::SetUserInterfaceCallbacks(nullptr, nullptr, nullptr); }
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    std::vector<Box> boxes;
    std::vector<std::string> browsedFrom;
    std::string browseAnswer; // empty: the browser is cancelled

    void answer(std::int32_t a) { answers_.push_back(a); }
    std::size_t unusedAnswers() const { return answers_.size(); }

  private:
    static std::int32_t box(const char* caption, const char* text, std::int32_t type, void* ctx) {
        auto* self = static_cast<ScriptedBoxes*>(ctx);
        self->boxes.push_back({caption, text, type});
        if (type == vazi::kBoxOk) return vazi::kAnswerOk;
        if (self->answers_.empty()) {
            ADD_FAILURE() << "unexpected question: " << caption << " / " << text;
            return vazi::kAnswerCancel;
        }
        const std::int32_t a = self->answers_.front();
        self->answers_.pop_front();
        return a;
    }

    static std::int32_t browse(const char*, const char* start, char* chosen, std::int32_t size, void* ctx) {
        auto* self = static_cast<ScriptedBoxes*>(ctx);
        self->browsedFrom.push_back(start);
        if (self->browseAnswer.empty() || static_cast<std::int32_t>(self->browseAnswer.size()) >= size)
            return 0;
        std::copy(self->browseAnswer.begin(), self->browseAnswer.end(), chosen);
        chosen[self->browseAnswer.size()] = '\0';
        return 1;
    }

    std::deque<std::int32_t> answers_;
};

// Makes a folder the current directory for the lifetime of the object.
class InFolder {
  public:
    explicit InFolder(const std::string& folder) {
        char buf[4096];
        if (getcwd(buf, sizeof buf)) previous_ = buf;
        if (chdir(folder.c_str()) != 0) ADD_FAILURE() << "cannot enter " << folder;
    }
    ~InFolder() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back";
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::string previous_;
};

} // namespace testboxes
