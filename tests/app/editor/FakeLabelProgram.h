// A scripted label program for the wrapper's tests: documents with variables, dialogs, an image
// export, every call recorded, and any call made to fail by its name.
#pragma once

#include "app/editor/CodesoftAxBackend.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace editortest {

// Script and record in one object, shared by all the fakes below. The script is read at the moment
// of each call, so a test can change it between two steps.
struct FakeLabelState {
    // Script
    bool startFails = false;
    std::string version = "6.5";
    std::set<std::string> failing; // names of calls that throw, e.g. "Close", "Show"
    // FakeVariable objects point straight at these pairs, so the vector must not grow, shrink or
    // be replaced while any of them is in use.
    std::vector<std::pair<std::string, std::string>> labelVariables{{"A", "1"}, {"B", "2"}};
    // What Show returns, whichever dialog was asked for.
    int32_t dialogAnswer = 1;
    QSize exportSize{600, 300};
    bool exportFails = false;  // the export answers an empty name
    std::string exportContent; // written instead of a bitmap when not empty

    // Record
    std::vector<std::string> calls;
    // Counts successful starts only; a refused one appears in calls but not here.
    int applicationsCreated = 0;
    // The document that Add or Open made last, empty after it is closed. It holds the state in
    // turn, which makes a cycle of shared pointers that has to be cut for either to be freed.
    std::shared_ptr<LabelDocument> current;

    // Records first and throws second, so a refused call is still in the list. Failures go by the
    // bare name, while the entry carries the detail: Close with "new,save" is stored as
    // "Close:new,save", but "Close" in failing refuses it.
    void call(const std::string& name, const std::string& detail = std::string()) {
        calls.push_back(detail.empty() ? name : name + ":" + detail);
        if (failing.count(name)) throw LabelProgramError(name + " refused");
    }
    // Compares the whole entry, detail included: "Close" does not match "Close:new".
    bool called(const std::string& entry) const {
        for (const auto& c : calls)
            if (c == entry) return true;
        return false;
    }
};

// A view of one name and value pair in the state; it holds no copy, so a new value is seen by
// every later reader. Reading is not recorded and cannot be made to fail.
class FakeVariable : public LabelVariable {
  public:
    FakeVariable(std::shared_ptr<FakeLabelState> state, std::pair<std::string, std::string>* slot)
        : state_(std::move(state)), slot_(slot) {}
    std::string Name() override { return slot_->first; }
    std::string Value() override { return slot_->second; }
    void SetValue(const std::string& value) override {
        // Comes before the assignment, so a refused call leaves the old value in place.
        state_->call("SetValue", slot_->first + "=" + value);
        slot_->second = value;
    }

  private:
    std::shared_ptr<FakeLabelState> state_;
    std::pair<std::string, std::string>* slot_;
};

class FakeVariables : public LabelVariables {
  public:
    explicit FakeVariables(std::shared_ptr<FakeLabelState> state) : state_(std::move(state)) {}
    std::vector<std::shared_ptr<LabelVariable>> Members() override {
        state_->call("Members");
        std::vector<std::shared_ptr<LabelVariable>> members;
        // The reference matters: the address taken must be that of the pair in the state, not of a
        // copy that ends with the loop step.
        for (auto& slot : state_->labelVariables)
            members.push_back(std::make_shared<FakeVariable>(state_, &slot));
        return members;
    }

  private:
    std::shared_ptr<FakeLabelState> state_;
};

// Carries only its name; the variables and the export script belong to the state, so all documents
// share them.
class FakeDocument : public LabelDocument {
  public:
    FakeDocument(std::shared_ptr<FakeLabelState> state, std::string name)
        : state_(std::move(state)), name_(std::move(name)) {}
    std::shared_ptr<LabelVariables> Variables() override {
        state_->call("Variables", name_);
        return std::make_shared<FakeVariables>(state_);
    }
    void SetViewMode(int32_t mode) override { state_->call("SetViewMode", std::to_string(mode)); }
    bool HasClipboardPicture() override {
        state_->call("HasClipboardPicture");
        return false;
    }
    void Close(bool save) override {
        state_->call("Close", name_ + (save ? ",save" : ""));
        // Only the current document clears the link; closing an older one leaves the newer alone.
        // This comes last because it may release the final reference to this very object.
        if (state_->current.get() == this) state_->current.reset();
    }
    std::string ExportImage(int32_t colours, const std::string& format, int32_t rotation, int32_t resolution,
                            const std::string& fileName) override {
        state_->call("ExportImage", std::to_string(colours) + "," + format + "," + std::to_string(rotation) +
                                        "," + std::to_string(resolution) + "," + fileName);
        // The order sets the precedence: a failing export writes no file, even when content is
        // scripted.
        if (state_->exportFails) return std::string();
        // Scripted content is written byte for byte, which lets a test deliver something that is
        // no picture.
        if (!state_->exportContent.empty()) {
            FILE* out = std::fopen(fileName.c_str(), "wb");
            if (out) {
                std::fwrite(state_->exportContent.data(), 1, state_->exportContent.size(), out);
                std::fclose(out);
            }
        } else {
            QImage picture(state_->exportSize, QImage::Format_RGB32);
            picture.fill(Qt::white);
            // Always a bitmap, whatever format was asked for or the file name suggests; the
            // request itself is only recorded.
            picture.save(QString::fromStdString(fileName), "BMP");
        }
        return fileName;
    }

  private:
    std::shared_ptr<FakeLabelState> state_;
    std::string name_;
};

// Keeps a single current document: Add and Open replace it without recording a Close for the one
// before.
class FakeDocuments : public LabelDocuments {
  public:
    explicit FakeDocuments(std::shared_ptr<FakeLabelState> state) : state_(std::move(state)) {}
    std::shared_ptr<LabelDocument> Add(const std::string& name) override {
        state_->call("Add", name.empty() ? "(empty)" : name);
        // The document is called "new" whatever name was passed, so closing it records
        // "Close:new".
        state_->current = std::make_shared<FakeDocument>(state_, "new");
        return state_->current;
    }
    void Open(const std::string& fullFileName) override {
        state_->call("Open", fullFileName);
        // Nothing is returned; the caller reaches the document through ActiveDocument. It bears
        // the full file name, which then appears in its entries.
        state_->current = std::make_shared<FakeDocument>(state_, fullFileName);
    }
    void CloseAll() override {
        state_->call("CloseAll");
        state_->current.reset();
    }

  private:
    std::shared_ptr<FakeLabelState> state_;
};

class FakeDialog : public LabelDialog {
  public:
    FakeDialog(std::shared_ptr<FakeLabelState> state, int32_t number)
        : state_(std::move(state)), number_(number) {}
    int32_t Show() override {
        state_->call("Show", std::to_string(number_));
        return state_->dialogAnswer;
    }

  private:
    std::shared_ptr<FakeLabelState> state_;
    int32_t number_;
};

class FakeDialogs : public LabelDialogs {
  public:
    explicit FakeDialogs(std::shared_ptr<FakeLabelState> state) : state_(std::move(state)) {}
    std::shared_ptr<LabelDialog> Item(int32_t number) override {
        // Recorded as "Dialog", not "Item", so that is the name to put into failing.
        state_->call("Dialog", std::to_string(number));
        return std::make_shared<FakeDialog>(state_, number);
    }

  private:
    std::shared_ptr<FakeLabelState> state_;
};

// Hands out new collection objects on each call; since they keep everything in the state, two of
// them behave as one.
class FakeApplication : public LabelApplication {
  public:
    explicit FakeApplication(std::shared_ptr<FakeLabelState> state) : state_(std::move(state)) {}
    void SetVisible(bool visible) override { state_->call("SetVisible", visible ? "true" : "false"); }
    std::shared_ptr<LabelDocuments> Documents() override {
        state_->call("Documents");
        return std::make_shared<FakeDocuments>(state_);
    }
    std::shared_ptr<LabelDialogs> Dialogs() override {
        state_->call("Dialogs");
        return std::make_shared<FakeDialogs>(state_);
    }
    void SetDefaultFolder(const std::string& folder) override { state_->call("SetDefaultFolder", folder); }
    std::string Version() override {
        state_->call("Version");
        return state_->version;
    }
    std::shared_ptr<LabelDocument> ActiveDocument() override {
        state_->call("ActiveDocument");
        // Null when nothing was opened or the document has been closed.
        return state_->current;
    }
    void SetHeldByClient(bool held) override { state_->call("SetHeldByClient", held ? "true" : "false"); }
    // Only recorded: the current document stays until it is closed.
    void Quit() override { state_->call("Quit"); }

  private:
    std::shared_ptr<FakeLabelState> state_;
};

// Entry point for the tests: they set up and inspect the public state, while the code under test
// receives applications that share it.
class FakeLabelProgram : public LabelProgramBackend {
  public:
    std::shared_ptr<FakeLabelState> state = std::make_shared<FakeLabelState>();
    // The current document holds the state: the link is cut so that neither outlives the other.
    ~FakeLabelProgram() override { state->current.reset(); }
    std::shared_ptr<LabelApplication> CreateApplication() override {
        // Two ways to refuse a start: "Create" in failing throws "Create refused" here, startFails
        // throws "not installed" below. Both leave the attempt in calls.
        state->call("Create");
        if (state->startFails) throw LabelProgramError("not installed");
        ++state->applicationsCreated;
        return std::make_shared<FakeApplication>(state);
    }
};

} // namespace editortest
