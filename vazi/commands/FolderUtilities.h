// Work on whole folders: the folder browser, making a folder, removing an empty folder with a
// retry question, and one tree walk that copies a tree, removes a tree or searches for a
// folder by name. Files inside the trees are handled by FileHelper, so the flag word of one
// operation carries the user's answers from file to file.
//
// The walk never follows a symbolic link: a link inside a tree is removed or copied as a
// link. The selected folder, the start folder and the browser title are shared by every
// FolderUtility object of the process; constructing one resets them.
#pragma once

#include <cstdint>
#include <string>

namespace vazi {

class FolderUtility {
  public:
    FolderUtility();
    explicit FolderUtility(const std::string& path);

    void SetTitle(const std::string& title); // at most 127 characters; longer titles are cut
    void Browse(const std::string& startFolder);
    std::string BrowseFrom(const std::string& startFolder);
    std::string GetSelectedFolder() const;
    std::string GetStartFolder() const;
    // The plain browser, titled "Select the folder"; the chosen folder, empty when cancelled.
    std::string BrowseItem();

    static int NameMatches(const std::string& name, const std::string& path);
    static int FolderExists(const std::string& path);
    int MakeFolder(const std::string& path);
    int MakeSubFolder(const std::string& parent, const std::string& name);
    int RemoveFolder(const std::string& path, int& ask);

    int Walk(const std::string& folder, std::uint16_t* flags);
    int CopyTree(const std::string& source, const std::string& target, std::uint16_t* flags);
    int RemoveTree(const std::string& folder, std::uint16_t* flags);
    int RemoveTreeAsking(const std::string& folder);
    // Searches the whole file system (from "/") for the first folder whose upper-cased path
    // holds the upper-cased name; "/" when there is none.
    std::string FindFolderOnC(const std::string& name);
    // The same search below a given root; the root itself when nothing matches.
    std::string FindFolderUnder(const std::string& root, const std::string& name);

  private:
    struct WalkState;
    int WalkFolder(const std::string& folder, std::uint16_t& flags, WalkState& state, bool root);
    int CopyLink(const std::string& source, const std::string& target, std::uint16_t& flags);
};

} // namespace vazi
