// A store fixture for the listing, deletion and rewrite tests: the program, a store folder
// with a given index and image folders, one ClassPrinterMemory, one tree.
#pragma once

#include "ObjectsTestSupport.h"
#include "TreeDump.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/SavedObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace objtest {

// Each section header spells the path from the root, and an entry without a folder, such as
// 2=Archive, is a branch whose children stand in the section with its name appended. Entry 3 holds
// two commas, so the folder is what follows the last one.
inline const char* kExampleIndex = "[FunctionGet]\r\n"
                                   "1=Line 1 before service,Data001\r\n"
                                   "2=Archive\r\n"
                                   "3=Line 2, after repair,Data003\r\n"
                                   "\r\n"
                                   "[FunctionGet\\Archive]\r\n"
                                   "1=Old line 1,Data002\r\n"
                                   "2=2019\r\n"
                                   "\r\n"
                                   "[FunctionGet\\Archive\\2019]\r\n"
                                   "1=Test printer,Data004\r\n";

class StoreTest : public ::testing::Test {
  protected:
    // Declared before memory and tree, so it is built first and destroyed last: both can rely on
    // its settings and folders for their whole life.
    Env env;
    ClassPrinterMemory memory;
    TreeModel tree;

    // The key prefix is static in SavedObject and so shared by the whole test process. It is
    // emptied before and after each test, so that a test setting its own prefix does not change
    // the keys of the next.
    void SetUp() override {
        SavedObject::SetTreeKeyPrefix("");
        memory.Initialize_All(env.settings, "store test");
    }
    void TearDown() override { SavedObject::SetTreeKeyPrefix(""); }

    // The index and one folder per image it names (each with a marker file).
    void MakeStore(const std::string& index, std::initializer_list<const char*> folders) {
        // The index and the folder list are independent, so a test can name an image without a
        // folder or make a folder the index does not name. Nothing is removed first: folders from
        // an earlier call stay. Each marker file holds its folder's name, which shows where an
        // image came from after a move.
        std::filesystem::create_directories(env.Store());
        testsupport::writeFile(env.Ini(), index);
        for (const char* folder : folders) {
            std::filesystem::create_directories(env.StorePath(folder));
            testsupport::writeFile(env.StorePath(folder) + "/LABEL.FRM", folder);
        }
    }
    void PutFile(const std::string& folder, const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(env.StorePath(folder));
        testsupport::writeFile(env.StorePath(folder) + "/" + name, bytes);
    }
    int16_t List() { return memory.GetPrinterMemories("", "", &tree, nullptr); }
    // The store path is replaced by <S>, so expected texts do not depend on where the store lies.
    std::string TreeText() { return Dump(tree, env.Store(), "<S>"); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(env.StorePath(name)); }
    std::string IndexText() const { return testsupport::readFile(env.Ini()); }
    // ASSERT_NE leaves this helper only. With an unknown key the test is marked failed but goes
    // on, with the selection unchanged.
    void Select(const std::string& key) {
        TreeNode* node = tree.Find(key);
        ASSERT_NE(node, nullptr) << key;
        tree.Select(node);
    }
    TreeNode& Node(const std::string& key) { return tree.Item(key); }
};

// Every file under a folder with its bytes (symbolic links by their target).
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    // A sorted map, because directory iteration has no defined order; two snapshots can be
    // compared directly.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string rel = std::filesystem::relative(entry.path(), folder).string();
        // Links must be tested first: is_regular_file follows a link, so a link to a file would
        // otherwise be recorded with its target's bytes.
        if (entry.is_symlink())
            files[rel] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[rel] = testsupport::readFile(entry.path());
        else
            files[rel] = "<dir>";
    }
    return files;
}

} // namespace objtest
