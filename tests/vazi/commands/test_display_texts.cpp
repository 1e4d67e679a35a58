// Built-in texts of the printer display, chosen by the language section's name.
#include "vazi/commands/DisplayTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using vazi::DisplayLanguage;
using vazi::FirmwareText;

namespace {

// One section name per printer language, in table order.
const std::vector<std::string> kSections{"English",    "Francais", "Deutsch", "Espanol",
                                         "Nederlands", "Italiano", "Dansk",   "Polski"};

// The name is the section name as typed, in any case or spelling, and the language is the text
// table that it must lead to.
struct NameCase {
    std::string name;
    DisplayLanguage language;
};

class SectionName : public ::testing::TestWithParam<NameCase> {};

// The markers are looked for anywhere in the name and without regard to case, so "deutsch" and
// "Deutsch" select the same table.
TEST_P(SectionName, SelectsTheFirstLanguageWhoseMarkerItContains) {
    EXPECT_EQ(vazi::DisplayLanguageOf(GetParam().name), GetParam().language) << GetParam().name;
}

// An empty name or one without a marker, such as "Portugues", falls back to English. When a name
// holds two markers, the order of the tests decides and not the position in the name: "PolFrance"
// is French although "Pol" comes first. The French name with \xE7 is written as two literals
// because the "a" after it is a hex digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Names, SectionName,
    ::testing::Values(
        NameCase{"English", DisplayLanguage::English}, NameCase{"", DisplayLanguage::English},
        NameCase{"Portugues", DisplayLanguage::English}, NameCase{"Deutsch", DisplayLanguage::German},
        NameCase{"deutsch", DisplayLanguage::German}, NameCase{"Allemand", DisplayLanguage::German},
        NameCase{"Francais", DisplayLanguage::French}, NameCase{"French", DisplayLanguage::French},
        NameCase{"fran\xE7"
                 "ais",
                 DisplayLanguage::French},
        NameCase{"Espanol", DisplayLanguage::Spanish}, NameCase{"Nederlands", DisplayLanguage::Dutch},
        NameCase{"Hollands", DisplayLanguage::Dutch}, NameCase{"Netherlands", DisplayLanguage::Dutch},
        NameCase{"Italiano", DisplayLanguage::Italian}, NameCase{"italiano", DisplayLanguage::Italian},
        NameCase{"Dansk", DisplayLanguage::Danish}, NameCase{"Denmark", DisplayLanguage::Danish},
        NameCase{"Sweden", DisplayLanguage::Danish}, // "SWEDEN" holds "DEN"
        NameCase{"Polski", DisplayLanguage::Polish},
        NameCase{"DeuDan", DisplayLanguage::German}, // German is tested before Danish
        NameCase{"PolFrance", DisplayLanguage::French}));

// Rows whose wording is fixed in every language (Polish bytes in Windows-1250).
struct FixedRow {
    // This is the number passed to FirmwareText, not the position of the row in the list below,
    // which covers only chosen ids.
    std::uint16_t id;
    std::vector<std::string> texts; // English, French, German, Spanish, Dutch, Italian, Danish, Polish
};

// Each row needs eight texts in the order of kSections, since the test uses one index for both
// lists. A literal is split after a hex escape when the next letter is itself a hex digit, as in
// "D\xE9" followed by "bloquer"; "J\xEAzyk" needs no split because "z" is not one. Texts that
// begin with a dollar sign are entries still held in English.
const std::vector<FixedRow> kFixedRows{
    {3, {"mm/sec", "mm/sec", "mm/sec", "mm/seg", "mm/sec", "mm/sec", "mm/sek", "mm/sek"}},
    {6, {"Points", "Points", "Punkte", "Puntos", "Punten", "Punti", "Points", "Punkty"}},
    {11, {"[F]", "[F]", "[F]", "[F]", "[T]", "[F]", "[E]", "[F]"}},
    {12,
     {"Pause:(Y/N)", "Mise en pause:(O/N)", "Pause:(J/N)", "Pausa:(S/N)", "Stop printen:(J/N)", "Pausa:(S/N)",
      "Pause:(J/N)", "Tryb pauza:(T/N)"}},
    {43, {"YES", "OUI", "JA", "SI", "JA", "SI", "JA", "TAK"}},
    {47, {"NO", "NON", "NEIN", "NO", "NEE", "NO", "NEJ", "NIE"}},
    {50, {"Language", "Langue", "Sprache", "Idioma", "Taal", "Lingua", "Sprog", "J\xEAzyk"}},
    {58,
     {"NO FORMAT \r\nin memory", "PAS de FORMAT \r\nm\xE9moris\xE9", "KEIN FORMAT \r\nin Speicher",
      "SIN FORMATO \r\nen memoria", "GEEN TEKST \r\nin geheugen", "NO FORMATO \r\nnella memoria",
      "Ingen etiketter \r\ni hukommelse",
      "BRAK FORMATU \r\nW PAMI\xCA"
      "CI"}},
    {112, {"Y", "O", "J", "S", "J", "S", "J", "T"}},
    {113, {"N", "N", "N", "N", "N", "N", "N", "N"}},
    {160, {"DD/MM/YY", "JJ/MM/AA", "TT/MM/JJ", "DD/MM/AA", "DD-MM-JJ", "GG/MM/AA", "DD/MM/AA", "DD/MM/RR"}},
    {163, {"HH:MM:SS", "HH:MM:SS", "HH:MM:SS", "HH:MM:SS", "UU:MM:SS", "HH:MM:SS", "TT:MM:SS", "GG:MM:SS"}},
    {165, {"/", "/", "/", "/", "-", "/", "/", "/"}},
    {187,
     {"Unlock the system",
      "D\xE9"
      "bloquer le syst.",
      "$Unlock the system", "Desbloquear sist.", "$Unlock the system", "$Unlock the system",
      "$Unlock the system", "Odblokuj system"}},
    {196,
     {"Texts sizes(Y,X)", "Taille texte(Y,X)", "$Texts sizes(Y,X)", "$Texts sizes(Y,X)", "$Texts sizes(Y,X)",
      "$Texts sizes(Y,X)", "$Texts sizes(Y,X)", "Rozmiar (Y,X)"}},
    {198,
     {"CALDERMONT", "CALDERMONT", "CALDERMONT", "CALDERMONT", "CALDERMONT", "CALDERMONT", "CALDERMONT",
      "CALDERMONT"}},
};

// The index l picks the section name and the expected text together, so a row with fewer than
// eight texts would be read past its end.
TEST(DisplayTexts, FixedRowsInEveryLanguage) {
    for (const auto& row : kFixedRows)
        for (std::size_t l = 0; l < kSections.size(); ++l)
            EXPECT_EQ(FirmwareText(kSections[l], row.id), row.texts[l])
                << "id " << row.id << " " << kSections[l];
}

TEST(DisplayTexts, EnglishTextsKeepTheirBlanksAndLineBreaks) {
    // Blanks at the end count: ids 138 and 141 differ only in the blank after "Ready", so trimming
    // the texts would make them equal. Id 64 has a blank before its line break and id 66 has none.
    const std::pair<std::uint16_t, std::string> cases[] = {
        {38, "0-%2.2d Range"}, // answered unformatted
        {63, "Cycles  :"},
        {75, "gap    :"},
        {138, "Ready "},
        {141, "Ready"},
        {64, "NO PARAMETER \r\n(Default values)"},
        {66, "NO HOME OFFSET\r\n(Default value)"},
        {120, "00-99(00=no Network)"},
        {172, "The File \r\nalready exists"},
        {0, "m"},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(FirmwareText("English", id), text) << "id " << id;
}

// The English table in full, word for word: it is also the table of every section name that
// names no other printer language.
// clang-format off
const char* const kEnglishTexts[vazi::kDisplayTextCount] = {
    "m", "mm", "(mm)", "mm/sec", "(mm/s)", "ms", "Points", "", "", "", "[S]", "[F]", "Pause:(Y/N)",
    "PAUSE PRINTING", "Burn:", "Select Format", "Service", "SELECT FORMAT", "Set Quantity", "Set Parameters",
    "Edit Fields", "Field:", "ENTER to save", "Print Speed/Burn", "Peel Height:", "Change", "Pressure",
    "Rotation", "Home Offset", "Speed:", "Activate", "Printhead Pressure", "Home Offset:", "Rotation:",
    "Edit and Press ENTER", "(paused)", "[50-700]", "20-35 Range", "0-%2.2d Range", "Quantity/Rotation",
    "WARNING", "THIS ACTION CANCELS", "PRINTING, PROCEED ?", "YES", "Display Passcodes", "Set the Passcode",
    "and press ENTER", "NO", "Set the Quantity", "(0=Infinite)", "Language", "Select the LANGUAGE",
    "Counter Rollover:", "Roll. No:", "Batch Qty:", "Old:", "New:", "Error", "NO FORMAT \r\nin memory",
    "Enable:", "Information", "Meterage:", "Version :", "Cycles  :", "NO PARAMETER \r\n(Default values)",
    "Format without \r\nFIELD", "NO HOME OFFSET\r\n(Default value)", "NO QUANTITY\r\n(Default Value)",
    "PARAMETER MISSING\r\n(Default value)", "Time/Date", "Print head data", "Ribbon Settings",
    "SET RIBBON SETTINGS", "length :", "warning:", "gap    :", "SET TIME AND DATE", "Contact", "Counter:",
    "Supervisor", "Activate a Passcode", "Relays", "Delay", "Printer Setup", "Default Values", "Rel.1:",
    "Rel.2:", "Rel.3:", "SET the RELAYS", "SUPERVISOR SETTINGS", "SERVICE", "SET DAYLIGHT SAVING",
    "SET the DELAY values", "Print delay:", "Inhib.delay:", "PRINTER SETUP", "Increment Amount:", "Cassette",
    "Image", "Pause printing", "SET PRINTER DATUMS", "Print Height", "Daylight saving", "Network", "Encoder",
    "Increment After:", "Day 1", "Day 2", "1", "SET the IMAGE VALUES", "Max.position reached", "Mirror:(Y/N)",
    "Y", "N", "CASSETTE Settings", "Roller:", "Off", "On", "SET NETWORK VALUE", "Network:",
    "00-99(00=no Network)", "ENCODER Settings", "Home Off.:", "Reverse foil:", "PRINT HEAD INFO.",
    "Resistance", "P.distance", "Serial No", "Fac.dat.", "1st Dat.", "Print Angle", "Insert SPECIAL CHAR.",
    "German Page", "French Page", "Punctuation", "INSERT a CHARACTER", "Stop Mach.", "Sequence", "Ready ",
    "Start Mach.", "Low Foil", "Ready", "Fault", "Fault & Rdy", "Start no:", "SET DEFAULT VALUES", "Offset",
    "Other Parameters", "Date", "SET DEFAULT OFFSET", "Print Off.:", "SET DEFAULT BURN", "DEFAULT PARAMETERS",
    "Pressure:", "Display", "Change a Passcode", "QUANTITY/ROTATION", "Quantity:", "Leading zeros:",
    "Press ENTER for NEXT", "DD/MM/YY", "MM/DD/YY", "YY/MM/DD", "HH:MM:SS", "DD/MM", "/", "", "", "", "",
    "Save As ...", "Save format as ...", "The File \r\nalready exists", "Other...", "Test Print",
    "TEST PRINT", "Press ENTER to PRINT", "Passcodes", "SETTINGS PASSWORDS", "Level number:",
    "Move X/Y Position", "Move X Pos.", "Move Y Pos.", "Texts", "Counters", "(on line)", "Burn Values",
    "Unlock the system", "UNLOCK THE SYSTEM", "100ms pulse", "Crossweb settings", "CROSSWEB SETTINGS",
    "Qty (1-1000)", "Distance:", "Automatic:", "Height:", "Texts sizes(Y,X)", "Font:", "CALDERMONT",
};
// clang-format on

TEST(DisplayTexts, EnglishTableWordForWord) {
    // The position in kEnglishTexts is the id, so a text put in or taken out in the middle shifts
    // all that follow. The list has to fill the array exactly: a longer one does not compile, and
    // a shorter one leaves null pointers that cannot be compared with a string.
    for (const auto& section : {"English", "", "Portugues"})
        for (int id = 0; id < vazi::kDisplayTextCount; ++id)
            EXPECT_EQ(FirmwareText(section, static_cast<std::uint16_t>(id)), kEnglishTexts[id])
                << "'" << section << "' id " << id;
}

// An id beyond the table gives a visible text with the number in decimal, not an empty string or
// an error. Id 199 is the first such number and 65535 the largest that fits the parameter. The
// form is the same for each section name tried here.
TEST(DisplayTexts, IdsAbove198AnswerAMarkedNumber) {
    for (const auto& section : {"English", "Deutsch", "Polski", ""}) {
        EXPECT_EQ(FirmwareText(section, 250), "??250-Firmware??");
        EXPECT_EQ(FirmwareText(section, 199), "??199-Firmware??");
        EXPECT_EQ(FirmwareText(section, 65535), "??65535-Firmware??");
    }
}

// Besides collecting the ids, this checks that what follows the dollar sign is exactly the English
// text: id 187 must read "$Unlock the system". The check is an EXPECT because the ASSERT forms
// return without a value and can't be used in a function that returns a set.
std::set<int> untranslated(const std::string& section) {
    std::set<int> ids;
    for (int id = 0; id < vazi::kDisplayTextCount; ++id) {
        const std::string text = FirmwareText(section, static_cast<std::uint16_t>(id));
        // Empty texts are passed over, so ids such as 7 that are blank in every table do not count
        // as untranslated.
        if (!text.empty() && text[0] == '$') {
            ids.insert(id);
            EXPECT_EQ(text, "$" + FirmwareText("English", static_cast<std::uint16_t>(id)))
                << section << " " << id;
        }
    }
    return ids;
}

TEST(DisplayTexts, UntranslatedEntriesHoldTheEnglishTextAfterADollar) {
    // German, Dutch and Danish share this set. Id 195 is left out because it is translated there;
    // Italian also has 192 translated, and Spanish lacks only 196 and 197. The sets are compared
    // whole, so translating an entry means taking its id out here as well.
    const std::set<int> germanic{187, 188, 189, 190, 191, 192, 193, 194, 196, 197};
    EXPECT_EQ(untranslated("English"), std::set<int>{});
    EXPECT_EQ(untranslated("Francais"), std::set<int>{});
    EXPECT_EQ(untranslated("Deutsch"), germanic);
    EXPECT_EQ(untranslated("Espanol"), (std::set<int>{196, 197}));
    EXPECT_EQ(untranslated("Nederlands"), germanic);
    EXPECT_EQ(untranslated("Italiano"), (std::set<int>{187, 188, 189, 190, 191, 193, 194, 196, 197}));
    EXPECT_EQ(untranslated("Dansk"), germanic);
    EXPECT_EQ(untranslated("Polski"), std::set<int>{});
}

TEST(DisplayTexts, EveryTableHasTheSameShape) {
    // These ids must be empty in each language and all others must hold text, so a blank left by
    // mistake fails too.
    const std::set<int> empty{7, 8, 9, 166, 167, 168, 169};
    // These ids hold a line break, and a break in any other text is an error. The one exception is
    // handled below.
    const std::set<int> twoLines{58, 64, 65, 66, 67, 68, 172};
    for (const auto& section : kSections) {
        for (int id = 0; id < vazi::kDisplayTextCount; ++id) {
            const std::string text = FirmwareText(section, static_cast<std::uint16_t>(id));
            EXPECT_EQ(text.empty(), empty.count(id) == 1) << section << " " << id;
            // The French text of id 66 fits on one line, so a break is not expected there although
            // the other languages have one.
            const bool expectTwo = twoLines.count(id) == 1 && !(id == 66 && section == "Francais");
            const auto crlf = text.find("\r\n");
            EXPECT_EQ(crlf != std::string::npos, expectTwo) << section << " " << id;
            // No other control bytes, and every display line fits the 20-character display.
            std::size_t start = 0;
            // Each round checks one line, and the last line is the one with no break after it. For
            // "NO FORMAT \r\nin memory" the first line has 10 characters, the next search starts
            // at 12, and the second line has 9.
            while (true) {
                const auto end = text.find("\r\n", start);
                const std::string line =
                    text.substr(start, end == std::string::npos ? std::string::npos : end - start);
                // The size counts bytes, which equals characters here because the texts use code
                // pages with one byte per letter. Blanks at the end of a line count towards the
                // 20.
                EXPECT_LE(line.size(), 20u) << section << " " << id << " '" << line << "'";
                // The bytes are read as unsigned. With a signed char an accented letter such as
                // \xE9 would be negative and fail the comparison with 0x20.
                for (unsigned char c : line)
                    EXPECT_GE(c, 0x20) << section << " " << id;
                if (end == std::string::npos) break;
                // Both bytes of the break are skipped, so they are not taken for control bytes of
                // the next line. A lone carriage return or line feed is not skipped and fails the
                // check above.
                start = end + 2;
            }
        }
    }
}

TEST(DisplayTexts, TranslatedTablesDifferFromEnglishWhereTheWordsDiffer) {
    // A guard against a table accidentally left as a copy of another.
    for (std::size_t a = 0; a < kSections.size(); ++a)
        for (std::size_t b = a + 1; b < kSections.size(); ++b) {
            // Each comparison adds 1 when the two texts are equal. Some matches are normal, such
            // as the empty ids, "N" and "HH:MM:SS", so the test sets a limit instead of asking for
            // none. The inner loop starts after a, which compares each pair of languages once.
            int same = 0;
            for (int id = 0; id < vazi::kDisplayTextCount; ++id)
                same += FirmwareText(kSections[a], static_cast<std::uint16_t>(id)) ==
                        FirmwareText(kSections[b], static_cast<std::uint16_t>(id));
            EXPECT_LT(same, 100) << kSections[a] << " / " << kSections[b];
        }
}

// Bytes above 127 must be letters of the table's code page: the Polish letters of Windows-1250
// in the Polish table, the accented letters of Windows-1252 elsewhere. A text typed in UTF-8
// or in the wrong code page shows up here.
TEST(DisplayTexts, AccentedLettersAreInTheCodePageOfTheirTable) {
    // A byte above 127 in a Polish text must be one of these, as \xEA in "J\xEAzyk" is. The same
    // letter in UTF-8 would be the two bytes C4 and 99, and neither is in the list.
    const std::string polishLetters =
        "\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF";
    // This records that the Polish branch was reached at all; without it, a table with no accented
    // letters would pass unnoticed.
    bool sawPolishLetter = false;
    for (const auto& section : kSections) {
        const bool polish = section == "Polski";
        for (int id = 0; id < vazi::kDisplayTextCount; ++id) {
            const std::string text = FirmwareText(section, static_cast<std::uint16_t>(id));
            for (unsigned char c : text) {
                // Plain ASCII is the same in both code pages, so only bytes from 0x80 up are
                // examined.
                if (c < 0x80) continue;
                if (polish) {
                    sawPolishLetter = true;
                    // The byte goes back to char because the string is searched by char, where
                    // values above 127 may be negative.
                    EXPECT_NE(polishLetters.find(static_cast<char>(c)), std::string::npos)
                        << section << " " << id << " byte " << int(c);
                } else {
                    // In Windows-1252 the letters from 0xC0 up are broken only by the
                    // multiplication sign at 0xD7 and the division sign at 0xF7. An é in UTF-8 is
                    // C3 followed by A9, and the second byte fails here because it lies below
                    // 0xC0.
                    EXPECT_TRUE(c >= 0xC0 && c != 0xD7 && c != 0xF7)
                        << section << " " << id << " byte " << int(c);
                }
            }
        }
    }
    EXPECT_TRUE(sawPolishLetter);
}

} // namespace
