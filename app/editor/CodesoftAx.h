// The wrapper of the outside label-design program: starts and ends it, opens, creates and
// closes label documents, reads and writes a label's variables, makes a preview image of the
// current label and shows the program's own dialogs. It talks to the program through a
// LabelProgramBackend; where there is none (this platform), every call takes the road of a
// program that cannot be started.
#pragma once

#include "app/editor/CodesoftAxBackend.h"

#include <cstdint>
#include <memory>
#include <string>

class CollectionVariables;
class QLabel;
class QWidget;

class CodesoftAx {
  public:
    // With the platform's backend.
    CodesoftAx();
    explicit CodesoftAx(std::shared_ptr<LabelProgramBackend> backend);

    // True when the program runs (already, or started now). A failure shows
    // "CODESOFT APPLICATION - REINSTALL CODESOFT" unless pbDontDisplayWindows.
    bool OpenApplication(const std::string& pstDir, bool pbDontDisplayWindows);
    // Ends the program and deletes the image file of the last preview.
    void CloseApplication();
    // The label file becomes the current document (the program started on demand).
    bool OpenLabel(const std::string& pstfullLabFileName, bool pbDontDisplayWindows);
    // A new document; the name is not passed on.
    bool NewLabel(const std::string& pstName);
    // Each step the program refuses shows "Restart Codesoft".
    void CloseLabel();
    void CloseLabels();
    void CloseVariables();
    // The names and values of the label's variables, each followed by the separator; answers
    // their number. A path opens that label first (0 when it cannot be opened); an empty path
    // reads the current document (0 when there is none). A failure of the label program while
    // reading reaches the caller as LabelProgramError.
    int32_t GetAllvariablesFromLab(std::string& pListVariables, std::string& pListVariablesValues,
                                   const std::string& pstSeparator, const std::string& pstfullLabFileName);
    // Sets each label variable that has a source item of the same name (letter case ignored)
    // to that item's value; answers how many were set, -1 when there is no label. A failure of
    // the label program while writing reaches the caller as LabelProgramError.
    int32_t SetAllvariablesToLab(const CollectionVariables& pcVariablesSrc,
                                 const std::string& pstfullLabFileName);
    // An image of the current label, fitted into the container, in the image control.
    bool preparePreviewHRZ(int32_t piContenerWidth, int32_t piContenerHeight, QLabel* pImage);
    // The clipboard picture of the current label in the display control.
    bool preparePreview(const QWidget* MaxDisplay, QLabel* pDisplayControl);
    // One of the program's dialogs (types 1, 3, 4); true when the user confirmed it.
    bool ShowDialogBox(int32_t ptypeDialog, QWidget* pParent);

    std::shared_ptr<LabelApplication> CSApplication;
    std::shared_ptr<LabelDocument> CSGlobalDoc;
    std::shared_ptr<LabelVariables> CSGlobalVariables;
    std::string GlobLastImageFile;
    int32_t GlobNbLabelsOpened = 0;

  private:
    std::shared_ptr<LabelProgramBackend> backend_;
};
