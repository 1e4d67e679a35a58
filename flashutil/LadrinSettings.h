// The utility's process-wide settings and where they are kept.
//
// The settings store of title "LADRIN", section "1.00" holds what the user chose last (port, file,
// interface, speed, browse folder). The access word comes from the shipped defaults file unless the
// store holds one (enciphered, or in clear as typed by an administrator).
#pragma once

#include <optional>
#include <string>

namespace ladrin {

enum TransferMode { kModeOsFile = 0, kModeTestFile = 1, kModeUserFile = 2 };

struct LadrinSettings {
    std::string portName;
    std::string transferFile;
    std::string browseFolder; // ends in '/' when not empty
    bool rs485 = false;
    bool fastAllowed = true;
    int transferMode = kModeUserFile;
    bool ispMode = false;
    bool commandLineMode = false;
    bool debugLog = false;
};

inline constexpr const char* kSettingsTitle = "LADRIN";
inline constexpr const char* kSettingsSection = "1.00";
inline constexpr const char* kDefaultsFileName = "Ladrin_defaults.ini";
inline constexpr int kDefaultSilenceSeconds = 120;

// The folder part of a path, ending in '/'; empty when the path has none.
std::string folderOf(const std::string& path);

class LadrinStore {
  public:
    // defaultsFile: the shipped defaults; empty means the one in the program's folder.
    explicit LadrinStore(std::string defaultsFile = std::string());

    // "FileName", "Port", "Interface", "ForceSlow", "FilePath" into the settings (command line).
    void loadForCommandLine(LadrinSettings& s) const;
    // The same for the dialog: the browse folder follows the stored file when there is one.
    void loadForDialog(LadrinSettings& s) const;
    // Writes the values of an interactive Start. The errno of a failed "Port" write, else nothing.
    std::optional<int> saveFromDialog(const LadrinSettings& s);
    // Browse folder = folder of the chosen file, stored as "FilePath".
    void saveFilePath(LadrinSettings& s, const std::string& chosenFile);

    // The word that opens OS and test loading; empty when none can be had.
    std::string accessWord() const;
    int commandLineSilenceSeconds() const;
    // "COMn:" (any case, colon optional) maps through the setting "COMn" to a device path,
    // /dev/ttyS<n-1> unless set; any other name is a device path as typed.
    std::string devicePathFor(const std::string& portName) const;

    const std::string& filePath() const;

  private:
    std::string read(const char* key, const std::string& def = std::string()) const;
    long long readNumber(const char* key, long long def) const;
    std::string defaultsFile_;
    std::string storeFile_;
};

} // namespace ladrin
