/*
 * Loads and saves the user's last choices and works out what a transfer needs from them: access
 * word, silence limit and device path. The settings store is opened anew by its title where it is
 * needed, so the object itself holds only two file paths. The command line and the dialog load the
 * same keys but differ in how they find the browse folder.
 */
#include "flashutil/LadrinSettings.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Secrets.h"
#include "platform/SettingsStore.h"

#include <cerrno>
#include <charconv>

namespace ladrin {

namespace {

platform::SettingsStore store() {
    return platform::SettingsStore(kSettingsTitle);
}

// Takes the number at the start and ignores what follows it: " 12x" gives 12. Text without a
// leading number, or one too large for long long, gives nothing, and readNumber then falls back on
// its default.
std::optional<long long> parseNumber(const std::string& text) {
    long long v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p == b) return std::nullopt;
    return v;
}

} // namespace

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

LadrinStore::LadrinStore(std::string defaultsFile)
    : defaultsFile_(defaultsFile.empty() ? platform::executableFolder() + kDefaultsFileName
                                         : std::move(defaultsFile)),
      storeFile_(store().filePath()) {}

// The path is fetched once in the constructor, so the reference stays good as long as this object
// lives.
const std::string& LadrinStore::filePath() const {
    return storeFile_;
}

std::string LadrinStore::read(const char* key, const std::string& def) const {
    return store().read(kSettingsSection, key, def);
}

long long LadrinStore::readNumber(const char* key, long long def) const {
    if (!store().contains(kSettingsSection, key)) return def;
    return parseNumber(read(key)).value_or(def);
}

void LadrinStore::loadForCommandLine(LadrinSettings& s) const {
    s.transferFile = read("FileName");
    s.portName = read("Port");
    s.rs485 = readNumber("Interface", 0) != 0;
    // The value runs against the key's name: nonzero, or no key at all, means fast is allowed.
    // saveFromDialog writes it the same way, so the two must change together.
    s.fastAllowed = readNumber("ForceSlow", 1) != 0;
    s.browseFolder = read("FilePath");
}

void LadrinStore::loadForDialog(LadrinSettings& s) const {
    s.portName = read("Port");
    auto st = store();
    // The presence of the key decides, not its text: a stored empty name gives an empty browse
    // folder, and "FilePath" is not read.
    if (st.contains(kSettingsSection, "FileName")) {
        s.transferFile = read("FileName");
        s.browseFolder = folderOf(s.transferFile);
    } else {
        s.browseFolder = read("FilePath");
    }
    s.rs485 = readNumber("Interface", 0) != 0;
    s.fastAllowed = readNumber("ForceSlow", 1) != 0;
}

std::optional<int> LadrinStore::saveFromDialog(const LadrinSettings& s) {
    auto st = store();
    std::optional<int> failure;
    // Cleared so that an older error is not reported; a write that fails without setting errno
    // counts as EIO. The other values are written even when "Port" fails.
    errno = 0;
    if (!st.write(kSettingsSection, "Port", s.portName)) failure = errno != 0 ? errno : EIO;
    st.write(kSettingsSection, "FileName", s.transferFile);
    st.write(kSettingsSection, "Interface", s.rs485 ? "1" : "0");
    st.write(kSettingsSection, "ForceSlow", s.fastAllowed ? "1" : "0");
    return failure;
}

void LadrinStore::saveFilePath(LadrinSettings& s, const std::string& chosenFile) {
    s.browseFolder = folderOf(chosenFile);
    store().write(kSettingsSection, "FilePath", s.browseFolder);
}

std::string LadrinStore::accessWord() const {
    auto st = store();
    // Once the key exists, the defaults file is not consulted, whatever the value is.
    if (st.contains(kSettingsSection, "AccessWord")) {
        std::string stored = read("AccessWord");
        if (!platform::secrets::isEnciphered(stored)) return stored;
        // A word that cannot be deciphered (lost key) leaves loading closed, never opened with
        // the factory word.
        return platform::secrets::decipher(stored).value_or(std::string());
    }
    return platform::profile::readString(defaultsFile_, "Ladrin", "AccessWord", "");
}

int LadrinStore::commandLineSilenceSeconds() const {
    long long v = readNumber("CommandLineSilenceSeconds", kDefaultSilenceSeconds);
    // Tested as long long, before the cast to int could cut the value; anything outside 1 to 86399
    // gives the default.
    return v > 0 && v < 86400 ? static_cast<int>(v) : kDefaultSilenceSeconds;
}

std::string LadrinStore::devicePathFor(const std::string& portName) const {
    std::string up = portName;
    for (auto& c : up)
        c = static_cast<char>(platform::toUpper1252(static_cast<unsigned char>(c)));
    if (up.size() < 4 || up.compare(0, 3, "COM") != 0) return portName;
    std::string digits = up.substr(3);
    if (!digits.empty() && digits.back() == ':') digits.pop_back();
    // At most three digits remain, so std::stoi below cannot overflow.
    if (digits.empty() || digits.size() > 3) return portName;
    for (char c : digits)
        if (c < '0' || c > '9') return portName;
    int n = std::stoi(digits);
    // COM0 has no device, as n - 1 would be negative, so it goes back as typed.
    if (n < 1) return portName;
    // Building the key from the number drops leading zeros: "com007:" reads the setting "COM7" and
    // defaults to /dev/ttyS6.
    std::string key = "COM" + std::to_string(n);
    return read(key.c_str(), "/dev/ttyS" + std::to_string(n - 1));
}

} // namespace ladrin
