// One INI file of the profile format, addressed by a path fixed at construction.
// Every operation goes straight to the file; the object keeps none of its content.
#pragma once

#include <string>
#include <vector>

namespace vazi {

class IniFile {
  public:
    // A path starting with '/' is used as it stands; any other name is taken in the current
    // directory as it is at construction (a later change of directory does not move the object).
    explicit IniFile(const std::string& fileName);

    // Values longer than this are cut on reading, and so is the default.
    static constexpr std::size_t kValueLimit = 1023;
    // Bytes a listing can fill: the names, each followed by a zero byte.
    static constexpr std::size_t kListingLimit = 16384;

    // The value without surrounding blanks; the default when the file, section or key is
    // missing; the empty text for a key present with an empty value. Always answers 1.
    int ReadString(const std::string& section, const std::string& key, const std::string& defaultValue,
                   std::string& out) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // Append the section names of the file / the key names of one section to the list in
    // file order and answer how many were appended. Names beyond the listing limit are lost.
    int ReadSectionNames(std::vector<std::string>& names) const;
    int ReadKeyNames(const std::string& section, std::vector<std::string>& names) const;

    // 1 when written, 1002 when not (the file and section are created when missing).
    int WriteString(const std::string& section, const std::string& key, const std::string& value) const;

    const std::string& GetFileName() const { return path_; }

    static constexpr int kWritten = 1;
    static constexpr int kNotWritten = 1002;

  private:
    std::string path_;
};

} // namespace vazi
