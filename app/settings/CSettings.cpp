/*
 * Gives the settings their defaults, loads them over those defaults and writes them back, for the
 * object's own values and for the directories, levels, printers and general line settings it
 * holds. Initialize_Allocation has to run first: LoadIinitValues begins with DefaultValues, which
 * fails while the two owned pointers are null. The steps of a load or save do not stop at a bad
 * value but note it in the failure list of settingsio. SaveOneValue, SaveInitValues and
 * LoadIinitValues empty that list before their own steps and turn what has gathered into one
 * message at the end.
 */
#include "app/settings/CSettings.h"

#include "app/core/AllTexts.h"
#include "app/core/AppSettings.h"
#include "app/settings/CSettingsStore.h"
#include "app/core/ErrorMng.h"
#include "app/core/TimeModule.h"
#include "platform/CodePage.h"

#include <exception>

namespace {

// Tells the user once what could not be read or written (where only, never a value).
void ReportNotedFailures(const char* title, const char* message) {
    // Taking the list also empties it, so the same failures cannot be reported twice.
    const auto failures = settingsio::TakeFailures();
    if (failures.empty()) return;
    std::string context;
    // Two failures are joined as "CSettings/stLanguage: why; CSettings/stTempoDirectory: why".
    for (const auto& f : failures) context += (context.empty() ? "" : "; ") + f;
    ErrorMng::Trap(ErrorMng::kFailureGeneral, context);
    ErrorMng::ReportError(title, context, message);
}

// Writes one of the seven stored members; any other name writes nothing. A failure is noted
// for the caller's report.
void WriteOneValue(const CSettings& s, const std::string& name) {
    std::string value;
    // The member name is also the key in the store, so changing one of these texts cuts the
    // setting off from the value already stored.
    if (name == "stLanguage") value = s.stLanguage;
    else if (name == "stTempoDirectory") value = s.stTempoDirectory;
    else if (name == "stSave_LastDate_DD_MM_YYYY") value = s.stSave_LastDate_DD_MM_YYYY;
    else if (name == "iSave_EveryXDays") value = platform::toDecimal(s.iSave_EveryXDays);
    else if (name == "stBackgroundImage") value = s.stBackgroundImage;
    else if (name == "stBackgroundPresent") value = platform::toDecimal(s.stBackgroundPresent);
    else if (name == "stImportExportFullDirectory") value = s.stImportExportFullDirectory;
    else return;
    settingsio::Save(CSettings::kSection, name, value);
}

} // namespace

void CSettings::SaveOneValue(const std::string& pstValueType) {
    // Called alone (a changed export folder): its own failure is reported here.
    settingsio::TakeFailures();
    WriteOneValue(*this, pstValueType);
    ReportNotedFailures("402", "");
}

void CSettings::SaveInitValues() {
    settingsio::TakeFailures();
    // When this is false the reason is already in the list, so the save skips straight to the
    // report.
    if (settingsio::CheckStoreTakesWrites()) {
        // One replacement of the store file for the whole save.
        const platform::SettingsStore store = AppSettings::Store();
        // The writes below fetch the store again through AppSettings, not through this object, so
        // the batch must be open before the first of them and committed after the last.
        platform::SettingsStore::Batch batch(store);
        for (const char* name : {"stLanguage", "stTempoDirectory", "stSave_LastDate_DD_MM_YYYY", "iSave_EveryXDays",
                                 "stBackgroundImage", "stBackgroundPresent", "stImportExportFullDirectory"})
            WriteOneValue(*this, name);
        // The two owned parts are skipped while null, so a save before Initialize_Allocation still
        // writes the rest.
        if (TheDirectories) TheDirectories->SaveValues();
        TheLevels.SaveValues();
        ThePrinterNetwork.SaveValues();
        if (TheCommGeneral) TheCommGeneral->SaveValues(std::string());
        // A failed commit concerns the whole file and no single key, so it is noted under the file
        // path.
        if (!batch.commit()) settingsio::NoteFailure(store.filePath(), "the settings store cannot be written");
    }
    ReportNotedFailures("402", "");
}

bool CSettings::LoadIinitValues() {
    // Defaults come first because Load keeps the member's present value when a key is missing or
    // bad; that value must be the default by then.
    if (!DefaultValues()) return false;
    settingsio::TakeFailures();
    // A store that exists and cannot be read is no empty store: its settings stay unknown, the
    // members keep their defaults and the load fails.
    if (!settingsio::CheckStoreReadable()) {
        ReportNotedFailures("374", "375");
        return false;
    }
    settingsio::Load(kSection, "stTempoDirectory", stTempoDirectory);
    settingsio::Load(kSection, "stBackgroundImage", stBackgroundImage);
    // The member's type picks the overload: an int16_t is parsed and range checked, a string is
    // taken as it is.
    settingsio::Load(kSection, "stBackgroundPresent", stBackgroundPresent);
    settingsio::Load(kSection, "stImportExportFullDirectory", stImportExportFullDirectory);
    settingsio::Load(kSection, "stSave_LastDate_DD_MM_YYYY", stSave_LastDate_DD_MM_YYYY);
    settingsio::Load(kSection, "iSave_EveryXDays", iSave_EveryXDays);

    // No null test is needed here, since DefaultValues has already returned false for a null
    // pointer.
    TheDirectories->LoadValues();
    TheLevels.LoadValues();
    // A printer list that does not load is replaced by one unnamed printer, and the defaults are
    // then set again to cover the new entry.
    if (!ThePrinterNetwork.LoadValues()) {
        ThePrinterNetwork.Add(std::string());
        ThePrinterNetwork.SetDefaultValues();
    }
    TheCommGeneral->LoadValues(std::string());
    ReportNotedFailures("374", "375");
    return true;
}

void CSettings::Initialize_Allocation() {
    // Neither collection is cleared first, so this belongs once at the start of an object's life.
    for (int i = 0; i < 4; ++i) TheLevels.Add(std::string());
    ThePrinterNetwork.Add(std::string());
    TheCommGeneral = std::make_unique<ClassGeneralComm>();
    TheDirectories = std::make_unique<ClassDirectories>();
    iCurrentLevel = -1;
}

bool CSettings::DefaultValues() {
    try {
        // Thrown inside the try, so a missing allocation ends like any other failure: trapped,
        // reported and returned as false.
        if (!TheCommGeneral || !TheDirectories) throw std::logic_error("settings not allocated");
        iCurrentLevel = -1;
        TheCommGeneral->SetDefaultValues();
        TheLevels.SetDefaultValues();
        ThePrinterNetwork.SetDefaultValues();
        std::string base; // the program's folder
        TheDirectories->SetDefaultValue(base);
        // The language comes from AllTexts and not from the store; LoadIinitValues leaves this
        // value alone.
        stLanguage = AllTexts::CurrentLanguageSection();
        iSave_EveryXDays = -1;
        stSave_LastDate_DD_MM_YYYY.clear();
        stBackgroundPresent = 0;
        // Copied from the directories, so it has to come after their SetDefaultValue.
        stImportExportFullDirectory = TheDirectories->FromThePrinter;
        stTempoDirectory.clear();
        return true;
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("402", "", "");
        return false;
    }
}

bool CSettings::IsItTimeToBackup() const { return stSave_LastDate_DD_MM_YYYY.empty() && iSave_EveryXDays != -1; }

void CSettings::SaveTheActualBackupDate() { stSave_LastDate_DD_MM_YYYY = TimeModule::GetNowShortText(); }

ClassComm& CSettings::AffectAllValuesForComm(int16_t iPrinterNumber) {
    // Printers count from 1. The caller gets the printer's own link and not a copy, so a change
    // made through it changes the settings.
    return ThePrinterNetwork.Item(iPrinterNumber <= 0 ? 1 : iPrinterNumber).TheComm;
}

// The caller's index is the only state of the walk. With two languages, 0 becomes 1 and returns
// the first name, leaving 2; the next call returns the second, leaving 3; the third sets -1 and
// returns "-1". The caller must stop there, because passing -1 in again restarts at the first
// name.
std::string CSettings::GetLanguageOneByOne(int16_t& piIndex) const {
    if (piIndex <= 0) piIndex = 1;
    // A last name without its comma is not a name of the list.
    const std::vector<std::string> names = AllTexts::SplitLanguageList(AllTexts::GetAllLanguages());
    if (static_cast<std::size_t>(piIndex) <= names.size()) return names[static_cast<std::size_t>(piIndex++ - 1)];
    piIndex = -1;
    return "-1";
}
