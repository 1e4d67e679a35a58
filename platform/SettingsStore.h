// The per-user settings store: text values addressed by application title, section and key.
//
// One file per application title, <settingsFolder(title)>/settings.ini. Behaviour callers rely on:
//  - section and key names are compared without regard to case (Windows-1252 table); the
//    spelling of the first write is kept;
//  - every name and value is written escaped, so whatever bytes a caller stores (line breaks,
//    '[', ']', '=', ';', leading blanks, quotes) come back unchanged and can never start another
//    section or key in the file;
//  - a missing file, section or key gives the caller's default; a key stored with the empty
//    text gives the empty text;
//  - only a missing file is an empty store: a file that exists and cannot be read (no
//    permission, a folder in its place, an I/O error) answers reads with the defaults, and from
//    then on every write, deletion and batch of that file is refused for the rest of the run, so
//    defaults never replace the user's settings;
//  - every write replaces the whole file through a temporary file and a rename, so an
//    interrupted write leaves the old file as it was.
// Reads and writes go to the file each time (no state is kept between calls), so two stores on
// the same title always agree. A Batch groups many writes into one file replacement.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class SettingsStore {
public:
    // The store of one application title (file created on the first write).
    explicit SettingsStore(const std::string& applicationTitle);
    // A store on an explicit file (used where the file is not under the settings folder).
    static SettingsStore onFile(const std::string& filePath);

    const std::string& filePath() const { return file_; }

    std::string read(const std::string& section, const std::string& key,
                     const std::string& defaultValue = std::string()) const;
    bool contains(const std::string& section, const std::string& key) const;
    // False when the file cannot be written or is refused; the old file then stays as it was.
    bool write(const std::string& section, const std::string& key, const std::string& value);
    // True when the key / section is absent afterwards.
    bool deleteKey(const std::string& section, const std::string& key);
    bool deleteSection(const std::string& section);

    // Names as first written, in file order.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(const std::string& section) const;
    bool sectionExists(const std::string& section) const;

    // False when the file exists but cannot be read now.
    bool readable() const;
    // True once the file was found unreadable in this run: every write is refused.
    bool writesRefused() const;
    // Makes every read of the file fail as an I/O error would (tests that run as the super-user,
    // whom no permission stops), until called again with false.
    static void failReadsForTest(const std::string& filePath, bool fail);

    // While a Batch lives, writes to this file are collected in memory and written once when
    // the outermost Batch ends (reads see the collected values). commit() reports whether the
    // file was written (false for a refused file); the destructor commits what is left.
    class Batch {
    public:
        explicit Batch(const SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        bool commit();

    private:
        std::string file_;
        bool open_ = true;
    };

private:
    explicit SettingsStore(std::string filePath, int);
    std::string file_;
};

// Escaping used in the file (exposed for tests and for tools reading the file).
std::string escapeSettingText(const std::string& raw);
std::string unescapeSettingText(const std::string& escaped);

} // namespace platform
