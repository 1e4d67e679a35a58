// Language exports of the library, called through libVazi_TVL.so with guarded buffers.
#include "vazi/exports/Vazi_TVL.h"

#include "platform/Profile.h"
#include "support/TempDir.h"
#include "test_guarded_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Every test works on its own copy of the fixtures: the exports may write the selection.
class LanguageExports : public ::testing::Test {
  public:
    // Copies a fixture into the test's own folder, under another name if `as` is given, and
    // returns the full path. Folders named in `as` must exist already.
    std::string copy(const std::string& fixture, const std::string& as = std::string()) {
        const auto target = dir / (as.empty() ? fixture : as);
        std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR) / fixture, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target.string();
    }
    // Calls the export with a buffer of the documented size and checks the returned count against
    // what was written. The checks in these helpers are EXPECT, because the fatal ASSERT macros
    // cannot be used in a function that returns a value.
    std::string section(const std::string& path) {
        GuardedBuffer out(VAZI_MAX_LANGUAGE_TEXT);
        const int32_t n = TVL_Language_GetCurrentLanguageSection(path.c_str(), out.data());
        EXPECT_TRUE(out.Holds(n));
        return out.text();
    }
    std::string fileLanguage(const std::string& path) {
        GuardedBuffer out(VAZI_MAX_LANGUAGE_TEXT);
        const int32_t n = TVL_Language_GetCurrentFileLanguage(path.c_str(), out.data());
        EXPECT_TRUE(out.Holds(n));
        return out.text();
    }
    std::string list(const std::string& path) {
        GuardedBuffer out(VAZI_MAX_LANGUAGE_LIST);
        const int32_t n = TVL_Language_GetAllLanguageSection(path.c_str(), out.data());
        EXPECT_TRUE(out.Holds(n));
        return out.text();
    }
    // The buffer works both ways: it carries the default text in and the result out. An empty
    // sectionName leaves the choice of section to the library.
    std::string text(const std::string& path, const std::string& sectionName, const std::string& key,
                     const std::string& defaultText = std::string()) {
        GuardedBuffer inOut(VAZI_MAX_LANGUAGE_TEXT, defaultText);
        const int32_t n =
            TVL_Language_GetStringInLanguage(path.c_str(), sectionName.c_str(), key.c_str(), inOut.data());
        EXPECT_TRUE(inOut.Holds(n)) << key;
        return inOut.text();
    }
    static std::string selection(const std::string& path) {
        return platform::profile::readString(path, "AllSettings", "Language", "<none>");
    }

    // GoogleTest builds a new fixture object for each test, so each test gets its own folder.
    TempDir dir;
};

TEST_F(LanguageExports, SelectedLanguageGivesSectionListAndTexts) {
    const std::string path = copy("lang_main.ini");
    EXPECT_EQ(section(path), "Deutsch");
    EXPECT_EQ(fileLanguage(path), "");
    EXPECT_EQ(list(path), "English,Deutsch,"); // the empty Language3 ends the list
    EXPECT_EQ(text(path, "", "1000"), "Hallo");
    EXPECT_EQ(text(path, "English", "1000"), "Hello");
    EXPECT_EQ(text(path, "english", "1000"), "Hello"); // section names match without case
    EXPECT_EQ(readFile(path), readFile(std::filesystem::path(TEST_DATA_DIR) / "lang_main.ini"))
        << "a valid selection is never rewritten";
}

TEST_F(LanguageExports, LowerCaseSelectionIsRepairedToLanguage1) {
    const std::string path = copy("lang_lowercase_selection.ini");
    // The stored value is "language2", which is not accepted because of its lower-case l. The call
    // falls back to Language1, here Francais, and writes that back; the next line reads the
    // repaired value from the file.
    EXPECT_EQ(section(path), "Francais");
    EXPECT_EQ(selection(path), "Language1");
}

TEST_F(LanguageExports, FirstCallOfAnyExportWritesTheMissingSelection) {
    using Call = void (*)(const std::string&, LanguageExports&);
    // The lambdas capture nothing, so they convert to plain function pointers; the fixture is
    // handed in as a parameter instead.
    const std::vector<std::pair<const char*, Call>> calls{
        {"section", [](const std::string& p, LanguageExports& t) { EXPECT_EQ(t.section(p), "English"); }},
        {"file language", [](const std::string& p, LanguageExports& t) { EXPECT_EQ(t.fileLanguage(p), ""); }},
        {"list", [](const std::string& p, LanguageExports& t) { EXPECT_EQ(t.list(p), "English,"); }},
        {"text", [](const std::string& p, LanguageExports& t) { EXPECT_EQ(t.text(p, "", "1000"), "Hello"); }},
        {"set", [](const std::string& p,
                   LanguageExports&) { TVL_Language_SetLanguageSection(p.c_str(), "Nowhere"); }},
    };
    for (const auto& [name, call] : calls) {
        // Each export gets a new copy, or the selection written by the first one would make the
        // others pass without doing anything.
        const std::string path = copy("lang_no_settings.ini", std::string("copy_") + name + ".ini");
        call(path, *this);
        // Must come before the section check below, because section() would write the missing
        // selection itself and hide an export that did not.
        EXPECT_EQ(selection(path), "Language1") << name;
        EXPECT_EQ(section(path), "English") << name;
    }
}

TEST_F(LanguageExports, AMissingLanguageFileIsNeverCreated) {
    const std::string path = (dir / "new.ini").string();
    // With no file to read, the section falls back to English, yet the fallback is not stored
    // anywhere.
    EXPECT_EQ(section(path), "English");
    EXPECT_EQ(fileLanguage(path), "");
    EXPECT_EQ(text(path, "", "1000", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(path));
    // Nor in a folder that does not exist: English, every time.
    const std::string nowhere = (dir / "no" / "such" / "lang.ini").string();
    EXPECT_EQ(section(nowhere), "English");
    EXPECT_EQ(list(nowhere), "");
    EXPECT_EQ(text(nowhere, "", "1000", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST_F(LanguageExports, ReadOnlyLanguageFileKeepsItsInvalidSelectionAndResolvesToLanguage1EachTime) {
    const std::string path = copy("lang_lowercase_selection.ini");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string before = readFile(path);
    // The repair cannot be saved, so the second round has to reach Language1 again from the same
    // invalid "language2".
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(section(path), "Francais") << call;
        EXPECT_EQ(text(path, "", "1000"), "Bonjour") << call;
        EXPECT_EQ(selection(path), "language2") << call;
    }
    // Setting a language on a read-only file has no effect: the section stays Francais and the
    // file keeps its bytes.
    TVL_Language_SetLanguageSection(path.c_str(), "Deutsch");
    EXPECT_EQ(section(path), "Francais");
    EXPECT_EQ(readFile(path), before);
}

TEST_F(LanguageExports, SelectionWithoutItsLanguageGivesEnglishAndItsFileLanguage) {
    const std::string path = copy("lang_selection_without_language.ini");
    // Language3 is a well-formed selection, so it is kept even though no language name is found
    // for it. Only the section falls back to English; the file language still comes from slot 3.
    EXPECT_EQ(section(path), "English");
    EXPECT_EQ(fileLanguage(path), "Texts3.ini");
    EXPECT_EQ(selection(path), "Language3");
}

TEST_F(LanguageExports, SetLanguageSectionMatchesNamesExactlyAndSkipsEmptyKeys) {
    const std::string path = copy("lang_main.ini");
    const std::string before = readFile(path);
    // Stricter than a text lookup, which accepts "english" as a section name. Without an exact
    // match the file is not written at all.
    TVL_Language_SetLanguageSection(path.c_str(), "english"); // case differs: no match
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(section(path), "Deutsch");

    // The search for a name goes on past an empty slot, whereas the language list ends there.
    TVL_Language_SetLanguageSection(path.c_str(), "Dansk"); // found past the empty Language3
    EXPECT_EQ(selection(path), "Language4");
    EXPECT_EQ(section(path), "Dansk");
    EXPECT_EQ(text(path, "", "1000"), "Hej");

    TVL_Language_SetLanguageSection(path.c_str(), "English");
    EXPECT_EQ(selection(path), "Language1");

    // An empty name equals the value of an empty slot, so slot 3 gets selected and the section is
    // then empty as well.
    TVL_Language_SetLanguageSection(path.c_str(), ""); // the first empty or missing key
    EXPECT_EQ(selection(path), "Language3");
    EXPECT_EQ(section(path), "");
}

TEST_F(LanguageExports, DisplayKeysNeverReachTheFileAndOtherKeysDo) {
    const std::string path = copy("lang_main.ini");
    // Keys that read as a number from 0 to 198 are answered from the display texts, whatever the
    // file holds.
    EXPECT_EQ(text(path, "English", "150"), "Print Off.:");
    EXPECT_EQ(text(path, "English", ""), "m");        // the empty key is display text 0
    EXPECT_EQ(text(path, "English", "007", "d"), ""); // an empty display text, default unused
    // A leading blank does not stop the key from being read as number 43.
    EXPECT_EQ(text(path, "English", " 43"), "YES");
    // 199 is the first number above the display texts, so it is looked up in the file. Negative
    // numbers and keys with a letter in front, below, go there too.
    EXPECT_EQ(text(path, "English", "199"), "Text 199");
    EXPECT_EQ(text(path, "English", "-5"), "Minus five");
    EXPECT_EQ(text(path, "English", "T150"), "Key T150");
    EXPECT_EQ(text(path, "English", "Empty", "dflt"), ""); // present but empty: not the default
    EXPECT_EQ(text(path, "", "43"), "JA");                 // the selected Deutsch
}

TEST_F(LanguageExports, MissingTextComesBackAsExactlyTheBufferOnEntry) {
    const std::string path = copy("lang_main.ini");
    EXPECT_EQ(text(path, "", "2505", "2505??"), "2505??");
    // The default is not trimmed: blanks at both ends must survive the call.
    EXPECT_EQ(text(path, "", "2505", "  with blanks  "), "  with blanks  ");
    GuardedBuffer empty(VAZI_MAX_LANGUAGE_TEXT);
    // Called directly, to show that an empty default gives length 0 and an empty string.
    EXPECT_EQ(TVL_Language_GetStringInLanguage(path.c_str(), "", "2505", empty.data()), 0);
    EXPECT_TRUE(empty.Holds(0));
}

TEST_F(LanguageExports, DisplayTextsInEveryPrinterLanguage) {
    const std::string path = copy("lang_display.ini");
    // The three vectors run in parallel: entry l of `yes` and `no` belongs to section l.
    const std::vector<std::string> sections{"English",    "Francais", "Deutsch", "Espanol",
                                            "Nederlands", "Italiano", "Dansk",   "Polski"};
    const std::vector<std::string> yes{"YES", "OUI", "JA", "SI", "JA", "SI", "JA", "TAK"};
    const std::vector<std::string> no{"NO", "NON", "NEIN", "NO", "NEE", "NO", "NEJ", "NIE"};
    for (std::size_t l = 0; l < sections.size(); ++l) {
        EXPECT_EQ(text(path, sections[l], "43"), yes[l]) << sections[l];
        EXPECT_EQ(text(path, sections[l], "47"), no[l]) << sections[l];
        EXPECT_EQ(text(path, sections[l], "198"), "CALDERMONT") << sections[l];
        EXPECT_EQ(text(path, sections[l], "1000"), "FILE") << sections[l];
        // Walks through the whole display range. Only 7 to 9 and 166 to 169 are empty texts, and
        // those must come back empty, not as the default.
        for (int id = 0; id <= 198; ++id) {
            const std::string t = text(path, sections[l], std::to_string(id), "default");
            const bool empty = id == 7 || id == 8 || id == 9 || (id >= 166 && id <= 169);
            EXPECT_EQ(t.empty(), empty) << sections[l] << " " << id;
            // FILE is what this language file gives for key 1000, so seeing it here would mean
            // that a display id had been looked up in the file.
            EXPECT_NE(t, "FILE") << sections[l] << " " << id;
            EXPECT_NE(t, "default") << sections[l] << " " << id;
        }
        // The selection decides the language when the caller names no section.
        TVL_Language_SetLanguageSection(path.c_str(), sections[l].c_str());
        // Same answer as with the section named, now reached through the selection just set.
        EXPECT_EQ(text(path, "", "43"), yes[l]) << sections[l];
    }
    EXPECT_EQ(text(path, "Polski", "50"), "J\xEAzyk"); // Windows-1250 bytes
}

TEST_F(LanguageExports, PerLanguageFileHoldsTheTextsAndGetsItsOwnSelection) {
    const std::string path = copy("lang_per_language.ini");
    // Has to lie in the same folder as the language file, which refers to it by its plain name.
    const std::string texts = copy("lang_deutsch_texts.ini");
    EXPECT_EQ(fileLanguage(path), "lang_deutsch_texts.ini");
    EXPECT_EQ(section(path), "Deutsch");
    // With no section named, the per-language file's own selection decides (Language1 there).
    EXPECT_EQ(text(path, "", "1000"), "Hallo aus der Sprachdatei");
    // The lookup above went through this second file, which has a selection of its own, separate
    // from the one in the language file.
    EXPECT_EQ(selection(texts), "Language1");
    // A section named by the caller is read in the per-language file.
    EXPECT_EQ(text(path, "Deutsch", "1000"), "Hallo aus Abschnitt Deutsch");
    // A key missing there gives the default; the language file is not consulted.
    EXPECT_EQ(text(path, "Deutsch", "1001", "dflt"), "dflt");
    // Per-language files do not chain: chained.ini is never created or read.
    EXPECT_FALSE(std::filesystem::exists(dir / "chained.ini"));
}

TEST_F(LanguageExports, AMissingPerLanguageFileIsNotCreatedByALookup) {
    const std::string path = copy("lang_per_language.ini");
    // Switches to the language whose file entry is absent.ini, a file this test never puts in the
    // folder.
    TVL_Language_SetLanguageSection(path.c_str(), "Dansk");
    EXPECT_EQ(fileLanguage(path), "absent.ini");
    // The missing file counts as one without the key, so the caller's default comes back and
    // nothing is created.
    EXPECT_EQ(text(path, "", "1000", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.ini"));
    EXPECT_EQ(text(path, "", "43"), "YES"); // its section defaults to English
}

TEST_F(LanguageExports, PerLanguageFileIsFoundBesideARelativeLanguageFile) {
    copy("lang_per_language.ini", "Tvl_Lang.ini");
    copy("lang_deutsch_texts.ini");
    // The current directory belongs to the whole process. It is restored before the result is
    // checked and before the temporary folder is removed, so later tests are not affected.
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // The language file is given without a folder, so its per-language file has to be found
    // relative to the current directory.
    const std::string found = text("Tvl_Lang.ini", "", "1000");
    std::filesystem::current_path(saved);
    EXPECT_EQ(found, "Hallo aus der Sprachdatei");
}

TEST_F(LanguageExports, FilesValueOtherThanAPlainNameMeansNoPerLanguageFile) {
    // The language file sits one folder down, so that "../escape.ini" would land in dir.
    std::filesystem::create_directories(dir / "lang" / "sub");
    // Copied into the subfolder created above; copy() does not create folders itself.
    const std::string path = copy("lang_unsafe_files.ini", "lang/lang_unsafe_files.ini");
    for (const std::string language : {"English", "Deutsch", "Dansk"}) {
        TVL_Language_SetLanguageSection(path.c_str(), language.c_str());
        // The file entry is treated as empty for all three languages, so the texts below come from
        // the language file itself.
        EXPECT_EQ(fileLanguage(path), "") << language;
        // The expected text depends on the language. For Dansk it is empty, which is also the
        // default that text() passes in.
        EXPECT_EQ(text(path, "", "1000"), language == "Deutsch"   ? "Hallo"
                                          : language == "English" ? "Hello from the language file"
                                                                  : "")
            << language;
    }
    // These are the places where files would turn up if such an entry were followed, so neither
    // may exist.
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "lang" / "sub" / "inner.ini"));
}

TEST_F(LanguageExports, LongestResultsFitTheDocumentedSizes) {
    std::string ini = "[AllSettings]\r\nLanguage=Language1\r\n[Language]\r\n";
    std::string expectedList;
    for (int n = 1; n <= 98; ++n) {
        // Names have 1023 characters, the longest value that is returned whole. n = 1 gives the
        // letter B, which is why the section written further down is named with 1023 of them.
        std::string name(1023, static_cast<char>('A' + n % 26));
        ini += "Language" + std::to_string(n) + "=" + name + "\r\n";
        expectedList += name + ",";
    }
    // Slot 99 is filled to show that the list stops after slot 98; expectedList leaves it out.
    ini += "Language99=NotListed\r\n";
    // The value is deliberately longer than the limit, so that the lookup below has something to
    // cut.
    ini += "[" + std::string(1023, 'B') + "]\r\nLong=" + std::string(3000, 'x') + "\r\n";
    const auto path = (dir / "long.ini").string();
    writeFile(path, ini);

    GuardedBuffer listOut(VAZI_MAX_LANGUAGE_LIST);
    const int32_t n = TVL_Language_GetAllLanguageSection(path.c_str(), listOut.data());
    // 98 names of 1023 characters, each with its comma, make 100352.
    EXPECT_EQ(n, 98 * 1024); // whole, beyond 16 bits
    EXPECT_TRUE(listOut.Holds(n));
    EXPECT_EQ(listOut.text(), expectedList);

    EXPECT_EQ(section(path).size(), 1023u);
    // The 3000 characters in the file come back as the first 1023.
    EXPECT_EQ(text(path, "", "Long"), std::string(1023, 'x'));
    // A default longer than a value can be comes back cut like one.
    GuardedBuffer longDefault(4096, std::string(3000, 'd'));
    // The buffer has 4096 bytes because it must hold the 3000-character default on entry. The
    // returned length is that of the cut text, not of the default passed in.
    const int32_t m = TVL_Language_GetStringInLanguage(path.c_str(), "", "Missing", longDefault.data());
    EXPECT_EQ(m, 1023);
    EXPECT_EQ(longDefault.text(), std::string(1023, 'd'));
}

TEST_F(LanguageExports, NullArgumentsWriteNothingAndDoNotCrash) {
    const std::string path = copy("lang_main.ini");
    // With no buffer to fill, each of these exports answers 0.
    EXPECT_EQ(TVL_Language_GetCurrentLanguageSection(path.c_str(), nullptr), 0);
    EXPECT_EQ(TVL_Language_GetCurrentFileLanguage(path.c_str(), nullptr), 0);
    EXPECT_EQ(TVL_Language_GetAllLanguageSection(path.c_str(), nullptr), 0);
    EXPECT_EQ(TVL_Language_GetStringInLanguage(path.c_str(), "", "1000", nullptr), 0);
    // Returns nothing, so the only thing tested is that the call comes back.
    TVL_Language_SetLanguageSection(path.c_str(), nullptr);
    GuardedBuffer out(VAZI_MAX_LANGUAGE_TEXT, "dflt");
    // Section and key are null but the buffer is valid, so an answer is still written, and it
    // replaces the default.
    const int32_t n = TVL_Language_GetStringInLanguage(path.c_str(), nullptr, nullptr, out.data());
    EXPECT_TRUE(out.Holds(n));
    EXPECT_EQ(out.text(), "m"); // no key reads as the empty key: display text 0
}

} // namespace
