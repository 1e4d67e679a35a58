// Every user setting of the main program: printers, user levels, working folders, line
// settings, language, background picture, backup reminder and working folders for temporary
// files and printer-image export. One object per run, kept in the per-user settings store.
#pragma once

#include "app/settings/ClassDirectories.h"
#include "app/settings/ClassGeneralComm.h"
#include "app/settings/CollectionPrinterNetwork.h"
#include "app/settings/CollectioncLevels.h"

#include <cstdint>
#include <memory>
#include <string>

class CSettings {
public:
    CollectionPrinterNetwork ThePrinterNetwork;
    CollectioncLevels TheLevels;
    std::unique_ptr<ClassDirectories> TheDirectories;  // made by Initialize_Allocation
    std::unique_ptr<ClassGeneralComm> TheCommGeneral;  // made by Initialize_Allocation
    std::string stLanguage;
    std::string stBackgroundImage;
    int16_t stBackgroundPresent = 0;   // 1 = show the picture
    int16_t iCurrentLevel = -1;        // the logged-in level, -1 = nobody
    std::string stSave_LastDate_DD_MM_YYYY; // "dd mm yyyy" of the last printer-image save, "" = never
    int16_t iSave_EveryXDays = -1;     // backup reminder in days, -1 = off
    std::string stImportExportFullDirectory;
    std::string stTempoDirectory;

    static constexpr const char* kSection = "CSettings";

    // Writes one of the seven stored members (name compared exactly); any other name does nothing.
    // A value that cannot be written is reported (title 402).
    void SaveOneValue(const std::string& pstValueType);
    void SaveInitValues();
    // Defaults, then every stored value. Each value is read on its own: one that cannot be read
    // keeps its default, the rest still load, and the user is told once. False when the
    // defaults could not be set, or when the store exists and cannot be read (told once; the
    // store then takes no write in this run).
    bool LoadIinitValues();
    void Initialize_Allocation();
    bool DefaultValues();

    // Login (chooses the level and sets iCurrentLevel) and the password check behind it.
    bool GetTheLoginLevel(bool pbOnStartSoftware, const std::string& pstTheCommandLine);
    int16_t CheckTheLevelWithPassword(const std::string& pstPassword) const;

    bool IsItTimeToBackup() const;
    void SaveTheActualBackupDate();
    // The link of a printer; 0 or less means printer 1; above Count throws std::out_of_range.
    ClassComm& AffectAllValuesForComm(int16_t iPrinterNumber);
    // The languages one by one; "-1" (index -1) after the last.
    std::string GetLanguageOneByOne(int16_t& piIndex) const;
};
