#include "app/library/DownloadObjects.h"

#include "app/core/AllTexts.h"
#include "app/core/ScreenSlots.h"
#include "app/library/FormDownloadTo.h"
#include "app/link/CollectionVariables.h"
#include "app/objects/ClassFirmware.h"
#include "app/objects/ClassFont.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/ClassGraphic.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/MainWindowSlots.h"
#include "app/settings/CSettings.h"

#include <QListWidget>

namespace {

// The lines of the printer list as the list window shows them.
std::vector<std::string> PrinterLines(MainWindowSlots* main) {
    PrinterListScreen* list = main->PrinterList();
    return list ? list->ListedPrinters() : std::vector<std::string>();
}

void Show(const FormDownloadTo::Objects& objects, const std::string& folder = std::string()) {
    MainWindowSlots* main = MainWindowSlots::Instance();
    if (!main) return;
    FormDownloadTo dialog(main);
    dialog.Initialize_Download(PrinterLines(main), main->GlobalSettings, objects, folder);
    dialog.ShowModal();
}

} // namespace

namespace DownloadObjects {

void DownloadFirmware(const std::string& name, const std::string& folder) {
    auto firmware = std::make_shared<ClassFirmware>();
    firmware->Initialize_All_Firmware(name, folder);
    FormDownloadTo::Objects objects;
    objects.firmware = firmware;
    Show(objects);
}

void DownloadFormat(const std::string& name, const std::string& fullFileName) {
    auto format = std::make_shared<ClassFormatCommon>();
    format->Initialize_All_Format(name, fullFileName, 0);
    FormDownloadTo::Objects objects;
    objects.format = format;
    Show(objects);
}

void DownloadCustomData(const std::string& name, const std::string& fullFileName) {
    auto format = std::make_shared<ClassFormatCommon>();
    format->Initialize_All_Format(name, fullFileName, 1);
    FormDownloadTo::Objects objects;
    objects.customData = format;
    Show(objects);
}

void DownloadFont(const std::string& name, const std::string& folder, const std::string& fullFileName) {
    auto font = std::make_shared<ClassFont>();
    font->Initialize_All_Font(name, folder, fullFileName, 0);
    FormDownloadTo::Objects objects;
    objects.font = font;
    Show(objects);
}

void DownloadPrinterMemory(const std::string& name, CSettings& settings, const std::string& folder) {
    auto image = std::make_shared<ClassPrinterMemory>();
    image->Initialize_All(settings, name);
    FormDownloadTo::Objects objects;
    objects.printerMemory = image;
    Show(objects, folder);
}

void DownloadGraphic(const std::string& name, const std::string& fullFileName) {
    auto graphic = std::make_shared<ClassGraphic>();
    graphic->Initialize_All_Graphic(name, fullFileName);
    FormDownloadTo::Objects objects;
    objects.graphic = graphic;
    Show(objects);
}

void DownloadMecaVariables(const std::string& fullFileName) {
    auto variables = std::make_shared<CollectionVariables>();
    variables->Initialize_All_Variables(fullFileName, CollectionVariables::kMechanicalVariables);
    FormDownloadTo::Objects objects;
    objects.mecaVariables = variables;
    Show(objects);
}

void DownloadSysVariables(const std::string& fullFileName) {
    auto variables = std::make_shared<CollectionVariables>();
    variables->Initialize_All_Variables(fullFileName, CollectionVariables::kSystemVariables);
    FormDownloadTo::Objects objects;
    objects.sysVariables = variables;
    Show(objects);
}

} // namespace DownloadObjects
