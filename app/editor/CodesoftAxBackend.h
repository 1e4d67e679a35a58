// What the label-program wrapper needs of the outside label-design program, one typed call per
// automation member it uses (the member's dispatch id in brackets). A call that the program
// refuses throws; the wrapper decides which failures it absorbs.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A failure of the label program (an automation call that did not succeed).
class LabelProgramError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LabelVariable {
  public:
    virtual ~LabelVariable() = default;
    virtual std::string Name() = 0;                      // [1]
    virtual std::string Value() = 0;                     // [2] read
    virtual void SetValue(const std::string& value) = 0; // [2] written
};

class LabelVariables {
  public:
    virtual ~LabelVariables() = default;
    // Every variable in turn (the collection's enumeration).
    virtual std::vector<std::shared_ptr<LabelVariable>> Members() = 0;
};

class LabelDocument {
  public:
    virtual ~LabelDocument() = default;
    virtual std::shared_ptr<LabelVariables> Variables() = 0; // [1]
    virtual void SetViewMode(int32_t mode) = 0;              // [11]
    // True when a picture of the label is on the clipboard. [24]
    virtual bool HasClipboardPicture() = 0;
    virtual void Close(bool save) = 0; // [26]
    // Writes an image of the label; answers the name of the file written, empty on failure. [28]
    virtual std::string ExportImage(int32_t colours, const std::string& format, int32_t rotation,
                                    int32_t resolution, const std::string& fileName) = 0;
};

class LabelDocuments {
  public:
    virtual ~LabelDocuments() = default;
    virtual std::shared_ptr<LabelDocument> Add(const std::string& name) = 0; // [5]
    // Opens the label file, which becomes the current document. [7]
    virtual void Open(const std::string& fullFileName) = 0;
    virtual void CloseAll() = 0; // [9]
};

class LabelDialog {
  public:
    virtual ~LabelDialog() = default;
    // Shows the dialog; 1 when the user confirmed. [4]
    virtual int32_t Show() = 0;
};

class LabelDialogs {
  public:
    virtual ~LabelDialogs() = default;
    virtual std::shared_ptr<LabelDialog> Item(int32_t number) = 0; // [0]
};

class LabelApplication {
  public:
    virtual ~LabelApplication() = default;
    virtual void SetVisible(bool visible) = 0;                    // [1]
    virtual std::shared_ptr<LabelDocuments> Documents() = 0;      // [3]
    virtual std::shared_ptr<LabelDialogs> Dialogs() = 0;          // [4]
    virtual void SetDefaultFolder(const std::string& folder) = 0; // [7]
    // The program's version text; its leading number is the version. [13]
    virtual std::string Version() = 0;
    // The current document, or none. [18]
    virtual std::shared_ptr<LabelDocument> ActiveDocument() = 0;
    // Keeps the program running while the wrapper holds it. [21]
    virtual void SetHeldByClient(bool held) = 0;
    virtual void Quit() = 0; // [23]
};

// Starts the label program. Throws when it cannot be started.
class LabelProgramBackend {
  public:
    virtual ~LabelProgramBackend() = default;
    virtual std::shared_ptr<LabelApplication> CreateApplication() = 0;
};

// The backend of this platform: none, since the label program does not run here.
std::shared_ptr<LabelProgramBackend> MakeLabelProgramBackend();
