// Rights of a level on printer data, objects and the actions on them.
#pragma once

#include "app/settings/AllObjectsRights.h"

// Keeps one text for each object group and for each action on it. The texts start empty and get
// their content from SetDefaultValues or LoadValues. Saving, loading and defaulting all go through
// the table from Rights(), so a new member needs a row there to take part. ClassLevel calls all
// three and passes the section name that it also uses for its other rights sets.
class ClassPrinterData {
public:
    std::string DataCustomized;
    std::string DataCustomizedDelete;
    std::string DataCustomizedEdit;
    std::string DataCustomizedProperties;
    std::string DataCustomizedSend;
    std::string DataPrinterMemory;
    std::string DataPrinterMemoryDelete;
    std::string DataPrinterMemoryProperties;
    std::string DataPrinterMemorySave;
    std::string DataPrinterMemorySend;
    std::string DataFirmware;
    std::string DataFirmwareDelete;
    std::string DataFirmwareProperties;
    std::string DataFirmwareSend;
    std::string DataFonts;
    std::string DataFontsDelete;
    std::string DataFontsProperties;
    std::string DataFontsSend;
    std::string DataFontsView;
    std::string DataFormats;
    std::string DataFormatsDelete;
    std::string DataFormatsEdit;
    std::string DataFormatsPreview;
    std::string DataFormatsProperties;
    std::string DataFormatsSend;
    std::string DataGraphics;
    std::string DataGraphicsDelete;
    std::string DataGraphicsProperties;
    std::string DataGraphicsSend;
    std::string DataGraphicsView;
    std::string DataThePrinter;
    std::string DataSystemVariablesPPM;
    std::string DataSystemVariablesMemory;
    std::string DataSystemVariablesRibbon;
    std::string DataSystemVariablesTotalPrints;
    std::string DataMechanicalVariables;
    std::string DataMechanicalVariablesDelete;
    std::string DataMechanicalVariablesEdit;
    std::string DataMechanicalVariablesSend;
    std::string DataMechanicalVariablesProperties;
    // Declared apart from the other DataSystemVariables members; the store order comes from
    // Rights(), not from the order here.
    std::string DataSystemVariablesStatus;
    std::string DataSystemVariables;
    std::string DataSystemVariablesDelete;
    std::string DataSystemVariablesEdit;
    std::string DataSystemVariablesSend;
    std::string DataSystemVariablesProperties;

    void SaveValues(const std::string& lstSection) const { rightsio::Save(*this, Rights(), lstSection); }
    // Writes into the members through the table, hence not const as SaveValues is.
    void LoadValues(const std::string& lstSection) { rightsio::Load(*this, Rights(), lstSection); }
    // ClassLevel limits the level to 1..4 before this call.
    void SetDefaultValues(int16_t level) { rightsio::SetDefaults(*this, Rights(), level); }

    // Every right of the set, in store order.
    static const std::vector<RightEntry<ClassPrinterData>>& Rights();
};
