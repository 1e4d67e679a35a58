/*
 * Checks that secrets are turned into one-line texts and back with a key kept in a file, and that
 * deciphering gives no value when text or key is unfit. Enciphering creates the key file when
 * there is none and reuses it afterwards; deciphering must not create one. Most tests therefore
 * encipher first, change the key file or the text, and then look at both the result and the file
 * left on disk. All tests share one key path, which is cleared before and after each.
 */
#include "platform/Secrets.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace secrets = platform::secrets;

namespace {

// The key file lives under XDG_CONFIG_HOME, which the test run points at a folder of its own.
class SecretsTest : public ::testing::Test {
protected:
    // Removing a file that is not there is no error, so this also works on the first run. Tests
    // sharing this path must not run at the same time, or one would delete the other's key.
    void SetUp() override { std::filesystem::remove(secrets::keyFilePath()); }
    void TearDown() override { std::filesystem::remove(secrets::keyFilePath()); }
};

} // namespace

TEST_F(SecretsTest, RoundTripsAndHidesThePlainText) {
    // The last sample is built with an explicit length, because a plain literal would end at its
    // zero byte and test an empty string again.
    const std::vector<std::string> plains = {"7319", "240918", "a b\nc", "", std::string("\0\xFF", 2)};
    for (const std::string& plain : plains) {
        const auto enciphered = secrets::encipher(plain);
        ASSERT_TRUE(enciphered.has_value());
        EXPECT_TRUE(secrets::isEnciphered(*enciphered));
        // An empty string is found at position 0 of any text, so this check would fail for it
        // without meaning anything.
        if (!plain.empty()) {
            EXPECT_EQ(enciphered->find(plain), std::string::npos);
        }
        EXPECT_EQ(enciphered->find('\n'), std::string::npos);
        EXPECT_EQ(secrets::decipher(*enciphered), plain);
    }
}

TEST_F(SecretsTest, SameSecretEnciphersDifferentlyEachTime) {
    EXPECT_NE(*secrets::encipher("5062"), *secrets::encipher("5062"));
}

TEST_F(SecretsTest, KeyFileIsPrivateAndCreatedOnce) {
    ASSERT_TRUE(secrets::encipher("x"));
    struct stat st {};
    ASSERT_EQ(::stat(secrets::keyFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    const std::string key = testsupport::readFile(secrets::keyFilePath());
    // The second call must use the key that the first one made; a fresh key here would leave
    // everything enciphered earlier unreadable.
    ASSERT_TRUE(secrets::encipher("y"));
    EXPECT_EQ(testsupport::readFile(secrets::keyFilePath()), key);
}

TEST_F(SecretsTest, LostOrReplacedKeyMakesDecipheringFail) {
    const auto enciphered = secrets::encipher("240918");
    ASSERT_TRUE(enciphered);
    std::filesystem::remove(secrets::keyFilePath());
    EXPECT_FALSE(secrets::decipher(*enciphered).has_value());
    EXPECT_FALSE(std::filesystem::exists(secrets::keyFilePath())) << "deciphering must not create a key";
    ASSERT_TRUE(secrets::encipher("other")); // a new key
    // With a different key in place the result must be no value at all, not some wrong text passed
    // off as the secret.
    EXPECT_FALSE(secrets::decipher(*enciphered).has_value());
}

TEST_F(SecretsTest, KeyReadableByOthersIsNotUsed) {
    const auto enciphered = secrets::encipher("7319");
    ASSERT_TRUE(enciphered);
    ::chmod(secrets::keyFilePath().c_str(), 0644);
    // The key's bytes are unchanged and still readable by this process; the mode 0644 alone must
    // lead to the refusal.
    EXPECT_FALSE(secrets::decipher(*enciphered).has_value());
}

TEST_F(SecretsTest, DamagedOrPlainTextsAreRefused) {
    const auto enciphered = secrets::encipher("7319");
    ASSERT_TRUE(enciphered);
    std::string damaged = *enciphered;
    // Picks a letter that differs from the one present, so the text is really changed whatever it
    // held.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    const std::vector<std::string> bads = {"7319", "ENC1:", "ENC1:!!!", "ENC1:AAAA", damaged, enciphered->substr(0, 20)};
    for (const std::string& bad : bads) {
        EXPECT_FALSE(secrets::decipher(bad).has_value()) << bad;
    }
    EXPECT_FALSE(secrets::isEnciphered("7319"));
}

// A key file that exists but cannot be used is never replaced by a new key: secrets enciphered
// with it open again once it is readable again.
TEST_F(SecretsTest, AKeyFileThatCannotBeReadIsNeverReplaced) {
    struct Way {
        const char* name;
        bool needsUnprivilegedUser;
        void (*spoil)(const std::string& key);
        void (*mend)(const std::string& key);
    };
    const Way ways[] = {
        {"mode 000", true, [](const std::string& k) { ::chmod(k.c_str(), 0); },
         [](const std::string& k) { ::chmod(k.c_str(), 0600); }},
        {"readable by others", false, [](const std::string& k) { ::chmod(k.c_str(), 0644); },
         [](const std::string& k) { ::chmod(k.c_str(), 0600); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Root can read a file of mode 000, so that case would not fail as expected. The other
        // case rests on the mode itself and runs for every user.
        if (way.needsUnprivilegedUser && ::geteuid() == 0) continue;
        std::filesystem::remove(secrets::keyFilePath());
        const auto enciphered = secrets::encipher("Abc-9");
        ASSERT_TRUE(enciphered);
        const std::string key = testsupport::readFile(secrets::keyFilePath());

        way.spoil(secrets::keyFilePath());
        // Enciphering is the call that creates missing keys, so it has to tell an unusable file
        // from an absent one and fail here.
        EXPECT_FALSE(secrets::encipher("other").has_value());
        EXPECT_FALSE(secrets::decipher(*enciphered).has_value());
        way.mend(secrets::keyFilePath());

        EXPECT_EQ(testsupport::readFile(secrets::keyFilePath()), key);
        EXPECT_EQ(secrets::decipher(*enciphered), "Abc-9");
    }
}

TEST_F(SecretsTest, AFolderAtTheKeyFileNameIsLeftAsItIs) {
    std::filesystem::create_directory(secrets::keyFilePath());
    testsupport::writeFile(std::filesystem::path(secrets::keyFilePath()) / "inside", "kept");
    EXPECT_FALSE(secrets::encipher("x").has_value());
    EXPECT_TRUE(std::filesystem::is_directory(secrets::keyFilePath()));
    EXPECT_EQ(testsupport::readFile(std::filesystem::path(secrets::keyFilePath()) / "inside"), "kept");
    // TearDown's remove throws on a folder that is not empty, so the folder is cleared here with
    // its content.
    std::filesystem::remove_all(secrets::keyFilePath());
}
