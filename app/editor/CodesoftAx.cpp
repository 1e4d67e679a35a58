#include "app/editor/CodesoftAx.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"
#include "app/core/TimeModule.h"
#include "app/core/UiServices.h"
#include "app/editor/ImageGraphics.h"
#include "app/link/CollectionVariables.h"
#include "platform/CodePage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <exception>

namespace {

// Runs one step; a failure of the label program is absorbed and reported as false.
template <typename Step> bool attempt(Step step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void showRestartMessage() {
    Ui().ShowPlatformMessage(Software::ApplicationTitle(), "Restart Codesoft");
}

// The number a version text begins with ("6.5 build 12" gives 6.5); 0 when there is none.
double leadingNumber(const std::string& text) {
    std::size_t at = text.find_first_not_of(' ');
    double value = 0.0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + (text[at] - '0');
    if (at < text.size() && text[at] == '.') {
        double unit = 0.1;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, unit /= 10)
            value += (text[at] - '0') * unit;
    }
    return value;
}

void hidePicture(QLabel* image) {
    if (!image) return;
    image->hide();
    image->clear();
}

} // namespace

CodesoftAx::CodesoftAx() : backend_(MakeLabelProgramBackend()) {}

CodesoftAx::CodesoftAx(std::shared_ptr<LabelProgramBackend> backend) : backend_(std::move(backend)) {}

bool CodesoftAx::OpenApplication(const std::string& pstDir, bool pbDontDisplayWindows) {
    if (CSApplication) return true;
    try {
        if (!backend_) throw LabelProgramError("the label program cannot run on this system");
        CSApplication = backend_->CreateApplication();
        if (!CSApplication) throw LabelProgramError("the label program did not start");
        if (!pstDir.empty()) CSApplication->SetDefaultFolder(pstDir);
        CSApplication->SetHeldByClient(true);
        CSGlobalDoc = CSApplication->ActiveDocument();
        GlobNbLabelsOpened = 0;
        CSGlobalVariables.reset();
        CSApplication->SetVisible(false);
        return true;
    } catch (const std::exception&) {
        if (!pbDontDisplayWindows)
            Ui().ShowPlatformMessage(Software::ApplicationTitle(),
                                     "CODESOFT APPLICATION - REINSTALL CODESOFT");
        CSApplication.reset();
        CSGlobalDoc.reset();
        CSGlobalVariables.reset();
        return false;
    }
}

void CodesoftAx::CloseApplication() {
    if (CSApplication) {
        attempt([this] { CSApplication->SetHeldByClient(false); });
        CloseVariables();
        attempt([this] { CSApplication->Quit(); });
        CSApplication.reset();
        TimeModule::Yield();
    }
    if (!GlobLastImageFile.empty() && FileManagement::FileExists(GlobLastImageFile)) {
        FileManagement::DeleteFileByShell(GlobLastImageFile);
        GlobLastImageFile.clear();
    }
}

bool CodesoftAx::OpenLabel(const std::string& pstfullLabFileName, bool pbDontDisplayWindows) {
    if (!CSApplication && !OpenApplication("", pbDontDisplayWindows)) return false;
    if (CSGlobalDoc) CloseLabel();
    // Only a label that did open counts among the documents opened.
    if (attempt([&] { CSApplication->Documents()->Open(pstfullLabFileName); })) ++GlobNbLabelsOpened;
    attempt([this] { CSGlobalDoc = CSApplication->ActiveDocument(); });
    if (!CSGlobalDoc) return false;
    attempt([this] { CSGlobalDoc->SetViewMode(3); });
    return true;
}

bool CodesoftAx::NewLabel(const std::string&) {
    if (!CSApplication && !OpenApplication("", false)) return false;
    if (!attempt([this] { CSApplication->Documents()->Add(""); })) return false;
    ++GlobNbLabelsOpened;
    return true;
}

void CodesoftAx::CloseLabel() {
    CloseVariables();
    if (!CSGlobalDoc) return;
    if (!attempt([this] { CSGlobalDoc->Close(false); })) showRestartMessage();
    --GlobNbLabelsOpened;
    CSGlobalDoc.reset();
}

void CodesoftAx::CloseLabels() {
    CloseVariables();
    if (!CSApplication) return;
    if (!attempt([this] { CSApplication->Documents()->CloseAll(); })) showRestartMessage();
    GlobNbLabelsOpened = 0;
    CSGlobalDoc.reset();
}

void CodesoftAx::CloseVariables() {
    CSGlobalVariables.reset();
}

int32_t CodesoftAx::GetAllvariablesFromLab(std::string& pListVariables, std::string& pListVariablesValues,
                                           const std::string& pstSeparator,
                                           const std::string& pstfullLabFileName) {
    if (!pstfullLabFileName.empty()) {
        CloseLabel();
        if (!OpenLabel(pstfullLabFileName, false)) return 0;
    }
    // No label to read: the same answer as a label that cannot be opened.
    if (!CSGlobalDoc) return 0;
    CSGlobalVariables = CSGlobalDoc->Variables();
    pListVariables.clear();
    pListVariablesValues.clear();
    if (!CSGlobalVariables) return 0;
    int32_t count = 0;
    for (const auto& variable : CSGlobalVariables->Members()) {
        if (!variable) continue;
        pListVariables += variable->Name() + pstSeparator;
        pListVariablesValues += variable->Value() + pstSeparator;
        ++count;
    }
    return count;
}

int32_t CodesoftAx::SetAllvariablesToLab(const CollectionVariables& pcVariablesSrc,
                                         const std::string& pstfullLabFileName) {
    if (!pstfullLabFileName.empty()) {
        CloseLabel();
        if (!OpenLabel(pstfullLabFileName, false)) return -1;
    } else if (!CSGlobalDoc) {
        return -1;
    }
    CSGlobalVariables = CSGlobalDoc->Variables();
    if (!CSGlobalVariables) return 0;
    int32_t set = 0;
    for (const auto& variable : CSGlobalVariables->Members()) {
        if (!variable) continue;
        const std::string name = platform::toUpper(variable->Name());
        for (int32_t i = 1; i <= pcVariablesSrc.Count(); ++i) {
            const ClassVariable& source = pcVariablesSrc.Item(i);
            if (platform::toUpper(source.Name) != name) continue;
            variable->SetValue(source.Value);
            ++set;
            break;
        }
    }
    return set;
}

bool CodesoftAx::preparePreviewHRZ(int32_t piContenerWidth, int32_t piContenerHeight, QLabel* pImage) {
    const std::string target = FileManagement::PrepareTempFile("");
    std::string written;
    const bool exported = attempt([&] {
        if (!CSGlobalDoc) throw LabelProgramError("no current label");
        written = CSGlobalDoc->ExportImage(2, "BMP", 0, 300, target);
    });
    if (!exported || written.empty()) {
        hidePicture(pImage);
        return false;
    }
    // The program wrote the file: it goes when the program is ended, shown or not.
    GlobLastImageFile = written;
    const QImage picture = ImageGraphics::LoadBitmapFile(written);
    if (!pImage || picture.isNull()) {
        hidePicture(pImage);
        return false;
    }
    pImage->setScaledContents(true);
    pImage->hide();
    pImage->setPixmap(QPixmap::fromImage(picture));
    int32_t width = 0;
    int32_t height = 0;
    ImageGraphics::FitPictureInBox(picture.width(), picture.height(), piContenerWidth, piContenerHeight,
                                   width, height);
    pImage->setGeometry(0, 0, std::max(width - 50, 0), std::max(height, 0));
    pImage->show();
    return true;
}

bool CodesoftAx::preparePreview(const QWidget* MaxDisplay, QLabel* pDisplayControl) {
    if (!CSGlobalDoc) return false;
    attempt([this] { CSGlobalDoc->SetViewMode(3); });
    bool onClipboard = false;
    attempt([&] { onClipboard = CSGlobalDoc->HasClipboardPicture(); });
    // The clipboard picture in the nearest form this system has: a plain image.
    QImage picture;
    if (onClipboard && QGuiApplication::clipboard()) picture = QGuiApplication::clipboard()->image();
    if (!pDisplayControl) return false;
    pDisplayControl->hide();
    pDisplayControl->setScaledContents(false);
    if (picture.isNull()) {
        pDisplayControl->clear();
        return false;
    }
    pDisplayControl->setPixmap(QPixmap::fromImage(picture));
    pDisplayControl->adjustSize();
    TimeModule::Yield();
    pDisplayControl->setScaledContents(true);
    const int maxWidth = MaxDisplay ? MaxDisplay->width() : 0;
    const int maxHeight = MaxDisplay ? MaxDisplay->height() : 0;
    pDisplayControl->setGeometry(100, 100, std::max(maxWidth - 300, 0), std::max(maxHeight - 300, 0));
    pDisplayControl->show();
    return true;
}

bool CodesoftAx::ShowDialogBox(int32_t ptypeDialog, QWidget*) {
    if (!CSApplication) return false;
    try {
        if (CSGlobalDoc) CSGlobalDoc->SetViewMode(3);
        int32_t number = 0;
        switch (ptypeDialog) {
        case 1:
            number = 1;
            break;
        case 3:
            number = leadingNumber(CSApplication->Version()) < 7 ? 3 : 1;
            break;
        case 4:
            number = 4;
            break;
        default:
            return false;
        }
        const auto dialogs = CSApplication->Dialogs();
        const auto dialog = dialogs ? dialogs->Item(number) : nullptr;
        if (!dialog) throw LabelProgramError("no such dialog");
        return dialog->Show() == 1;
    } catch (const std::exception&) {
        ErrorMng::ShowRemarkMessage(AllTexts::GetText(523),
                                    AllTexts::GetText(524) + " - CS-ActiveX version !!");
        return false;
    }
}
