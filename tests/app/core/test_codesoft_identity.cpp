/*
 * Checks how the program enters itself in the tools section of cs.ini, the printer names and port
 * texts it forms for the label program, where its own identity comes from, and how it binds the
 * library beside it. Each test that touches files works in its own ProgramFolder: it writes ini
 * files there, calls the code, then reads the files back or looks at the boxes the scripted UI
 * recorded. Identity tests set the executable's name or the language before LoadSoftwareIdentity,
 * because the files and sections it picks depend on them.
 */
#include "CoreTestSupport.h"

#include "app/core/AppSettings.h"
#include "app/core/Codesoft.h"
#include "app/core/LibraryBinder.h"
#include "app/core/Software.h"
#include "platform/Profile.h"

#include <QLabel>
#include <QWidget>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using coretest::ProgramFolder;
namespace fs = std::filesystem;

namespace {

// A key that is absent gives an empty text, so a comparison with the expected entry fails cleanly
// when nothing was written.
std::string toolsEntry(const ProgramFolder& folder, int key) {
    return platform::profile::readString((folder / "cs.ini").string(), "tools", std::to_string(key), "");
}

// Adds the texts of the registration boxes just before the German section, which puts them at the
// end of the section ahead of it. The language file must contain that heading, or the insertion
// throws.
std::string withRegistrationTexts() {
    std::string file = coretest::kLanguageFile;
    file.insert(file.find("[Deutsch]"), "508=Already registered\r\n509=Tools menu\r\n510=Registered\r\n"
                                         "2570=No free entry\r\n1824=No port\r\n");
    return file;
}

} // namespace

// The search starts at key 2 and stops at the first key without an entry. In the third case 2 is
// taken and 3 is empty, so the entry goes to 3 although 5 already holds the same one. An empty
// file is treated like an empty section.
TEST(LabelProgramRegistration, FreeKeyAfterTakenOnes) {
    struct Case {
        std::string tools;
        int expectedKey;
    };
    const Case cases[] = {
        {"[tools]\r\n", 2},
        {"[tools]\r\n2=Other ...,other.exe\r\n3=Third ...,third.exe\r\n", 4},
        // An entry past an empty key is not seen: a second entry goes into the empty key.
        {"[tools]\r\n2=Other ...,other.exe\r\n5=Brevik ...,Brevik.exe\r\n", 3},
        {"", 2},
    };
    for (const auto& c : cases) {
        ProgramFolder folder(true, withRegistrationTexts());
        Software::SetApplicationTitle("Brevik");
        testsupport::writeFile(folder / "cs.ini", c.tools);
        Codesoft::LinkWithLabelProgram("Brevik");
        EXPECT_EQ(toolsEntry(folder, c.expectedKey), "Brevik ...,Brevik.exe") << c.tools;
        // Stops the test before the box is indexed, and checks that success is announced once
        // only.
        ASSERT_EQ(folder.ui().remarks.size(), 1u);
        EXPECT_EQ(folder.ui().remarks[0].line1, "Registered");
        EXPECT_EQ(folder.ui().remarks[0].line2, "Tools menu");
    }
}

// The entry under key 3 differs from the program's own only in letter case. It must count as
// found, and the file must stay byte for byte as it was, with no second entry under key 4.
TEST(LabelProgramRegistration, EntryInAnotherLetterCaseCountsAsRegistered) {
    ProgramFolder folder(true, withRegistrationTexts());
    Software::SetApplicationTitle("Brevik");
    const std::string before = "[tools]\r\n2=Other ...,other.exe\r\n3=BREVIK ...,brevik.EXE\r\n";
    testsupport::writeFile(folder / "cs.ini", before);
    Codesoft::LinkWithLabelProgram("Brevik");
    EXPECT_EQ(testsupport::readFile(folder / "cs.ini"), before);
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_EQ(folder.ui().remarks[0].line1, "Already registered");
}

// Keys 2 to 98 are all in use, 97 entries. The unchanged file shows that the search ends there and
// neither overwrites an entry nor goes on to 99.
TEST(LabelProgramRegistration, AllKeysTakenWritesNothingAndSaysSo) {
    ProgramFolder folder(true, withRegistrationTexts());
    Software::SetApplicationTitle("Brevik");
    std::string tools = "[tools]\r\n";
    for (int key = 2; key <= 98; ++key) tools += std::to_string(key) + "=Program" + std::to_string(key) + ",p.exe\r\n";
    testsupport::writeFile(folder / "cs.ini", tools);
    Codesoft::LinkWithLabelProgram("Brevik");
    EXPECT_EQ(testsupport::readFile(folder / "cs.ini"), tools);
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_EQ(folder.ui().remarks[0].line2, "No free entry");
}

// The box must show the error alone, without the registered text, and the old cs.ini must survive
// the broken write with its entries intact.
TEST(LabelProgramRegistration, AWriteThatFailsIsReportedNotAnnouncedAsDone) {
    ProgramFolder folder(true, withRegistrationTexts());
    Software::SetApplicationTitle("Brevik");
    const std::string before = "[tools]\r\n2=Other ...,other.exe\r\n";
    testsupport::writeFile(folder / "cs.ini", before);
    // A file-size limit stops the new file half-way, as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring the signal turns the write beyond the limit into an ordinary error; its default
    // action would end the test program.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // The limit equals the present size, so a file with one more entry cannot be written in full.
    limited.rlim_cur = before.size();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Codesoft::LinkWithLabelProgram("Brevik");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(testsupport::readFile(folder / "cs.ini"), before);
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_EQ(folder.ui().remarks[0].line1, "Error");
    // folder.path() ends with its separator, so the file name is simply appended.
    EXPECT_EQ(folder.ui().remarks[0].line2, "Cannot write\r\n" + folder.path() + "cs.ini");
}

// The settings file belongs to the label program. When it is absent the registration reports that
// and does not leave a new file behind.
TEST(LabelProgramRegistration, MissingSettingsFileIsReportedAndNotCreated) {
    ProgramFolder folder(true, withRegistrationTexts());
    Codesoft::LinkWithLabelProgram("Brevik");
    EXPECT_FALSE(fs::exists(folder / "cs.ini"));
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_EQ(folder.ui().remarks[0].line1, "Error");
    EXPECT_EQ(folder.ui().remarks[0].line2, "File not found\r\n" + folder.path() + "cs.ini");
}

// Letter case does not matter, and a model without a match gives "Other Printer". "209 gener"
// shows that a generic printer is recognised before the 209 family and from a part of the word,
// while "209e" has no match although "64e" does.
TEST(LabelProgramPrinters, ModelMap) {
    const std::pair<std::string, std::string> table[] = {
        {"64m", "TV_64M"},           {"209 cont", "TV_209CONTINOUS"}, {"64X", "Other Printer"},
        {"generic common", "TV_GENERIC_COMMON"}, {"Generic", "TV_GENERIC"}, {"64 cont", "TV_64CONTINOUS"},
        {"6204 S M", "TV_CALDERMONT6204"}, {"64s", "TV_64S"}, {"64l", "TV_64L"}, {"64e", "TV_64E"},
        {"209s", "TV_209S"}, {"209l", "TV_209L"}, {"209m", "TV_209M"}, {"209e", "Other Printer"},
        {"209 gener", "TV_GENERIC"}, {"", "Other Printer"},
    };
    for (const auto& [model, name] : table) {
        // The function writes to its argument, so it gets a copy and the table stays constant.
        std::string m = model;
        EXPECT_EQ(Codesoft::GetLabelProgramPrinterName(m), name) << model;
    }
    std::string model = "64m";
    Codesoft::GetLabelProgramPrinterName(model);
    // The caller's text comes back in upper case, a side effect to expect when the model is used
    // again afterwards.
    EXPECT_EQ(model, "64M");
}

// The first argument selects the kind of port. For "1001" the number 2 gives COM2 and 98 is still
// valid, while 0 and 99 give the text for no port. For "1000" the address and the network port are
// joined and the COM number is ignored; "1002" gives an empty text.
TEST(LabelProgramPorts, PortTexts) {
    ProgramFolder folder(true, withRegistrationTexts());
    EXPECT_EQ(Codesoft::GetPortDescription("1001", 2, 9100, "10.0.0.1"), "->COM2:");
    EXPECT_EQ(Codesoft::GetPortDescription("1001", 0, 0, ""), "->No port");
    EXPECT_EQ(Codesoft::GetPortDescription("1001", 99, 0, ""), "->No port");
    EXPECT_EQ(Codesoft::GetPortDescription("1001", 98, 0, ""), "->COM98:");
    EXPECT_EQ(Codesoft::GetPortDescription("1000", 2, 9100, "10.11.12.13"), "->10.11.12.13:9100");
    EXPECT_EQ(Codesoft::GetPortDescription("1002", 2, 9100, "10.11.12.13"), "");
}

// The same call is made twice: first with only Software.ini present, then with both files. The
// title changes the second time, so Brevik.ini takes precedence as soon as it exists.
TEST(ProgramIdentity, BrevikIniComesBeforeSoftwareIni) {
    ProgramFolder folder;
    testsupport::writeFile(folder / "Software.ini", "[Brevik]\r\nTitle=FromSoftware\r\n");
    Software::LoadSoftwareIdentity("Brevik", "Variables", "MechanicalVariables", "SystemVariables");
    EXPECT_EQ(Software::ApplicationTitle(), "FromSoftware");
    testsupport::writeFile(folder / "Brevik.ini", "[Brevik]\r\nTitle=FromBrevik\r\n");
    Software::LoadSoftwareIdentity("Brevik", "Variables", "MechanicalVariables", "SystemVariables");
    EXPECT_EQ(Software::ApplicationTitle(), "FromBrevik");
    EXPECT_EQ(Software::WindowTitleBase(), "FromBrevik");
    EXPECT_EQ(Displays::BuildWindowTitle("A", "B"), "FromBrevik" + std::string(18, ' ') + "A,B");
    // The settings are kept under the title.
    EXPECT_EQ(fs::path(AppSettings::Store().filePath()).parent_path().filename(), "FromBrevik");
}

// The executable's name selects both the file and the section in it. The [Brevik] section is a
// decoy: its title must not be used just because that name was passed to the call.
TEST(ProgramIdentity, OtherExecutableNameUsesItsOwnFileAndSection) {
    ProgramFolder folder;
    Software::SetExeName("Servicer");
    testsupport::writeFile(folder / "Servicer.ini", "[Servicer]\r\nComments=Site tool\r\n[Brevik]\r\nTitle=Wrong\r\n");
    Software::LoadSoftwareIdentity("Brevik", "Variables", "MechanicalVariables", "SystemVariables");
    EXPECT_EQ(Software::ApplicationTitle(), "Servicer") << "no Title: the executable's name";
    EXPECT_EQ(Software::Comments(), "Site tool");
    EXPECT_EQ(Software::VariablesFileName(), folder.path() + "Servicer.ini");
}

// Without any ini file the title goes back to the executable's name. The first half cannot tell
// that from an untouched title, as both are "Brevik"; the second half, with the name "Other", can.
TEST(ProgramIdentity, NoFileKeepsEverythingButResetsTheTitle) {
    ProgramFolder folder;
    Software::SetApplicationTitle("Brevik");
    Software::LoadSoftwareIdentity("Brevik", "Variables", "MechanicalVariables", "SystemVariables");
    EXPECT_EQ(Software::ApplicationTitle(), "Brevik");
    EXPECT_TRUE(Software::VariablesFileName().empty());
    Software::SetExeName("Other");
    Software::SetApplicationTitle("Brevik");
    Software::LoadSoftwareIdentity("Brevik", "Variables", "MechanicalVariables", "SystemVariables");
    EXPECT_EQ(Software::ApplicationTitle(), "Other");
}

TEST(ProgramIdentity, VariablesFileAndSectionsFallBack) {
    ProgramFolder folder;
    // Each entry sets up one case: the English file does not exist, the German one is written
    // later, and only the mechanical section has an English form here.
    testsupport::writeFile(folder / "Brevik.ini",
                           "[Brevik]\r\n[Variables]\r\nEnglish=missing.ini\r\nDeutsch=vars_de.ini\r\n"
                           "[MechanicalVariablesEnglish]\r\nSPEED=Print speed\r\n");
    Software::LoadSoftwareIdentity("Brevik", "Variables", "MechanicalVariables", "SystemVariables");
    EXPECT_EQ(Software::VariablesFileName(), folder.path() + "Brevik.ini") << "a missing named file falls back";
    EXPECT_EQ(Software::MechanicalVariablesSection(), "MechanicalVariablesEnglish");
    // There is no such section in the file. The name is formed all the same, because no further
    // language is left to fall back to.
    EXPECT_EQ(Software::SystemVariablesSection(), "SystemVariablesEnglish") << "first language is English too";

    testsupport::writeFile(folder / "vars_de.ini", "[SystemVariablesDeutsch]\r\nPPM=Drucke\r\n");
    AllTexts::ChangeLanguage("Deutsch");
    // Loaded again after the change of language, now with a file that has only the German system
    // section. The mechanical section therefore falls back to the English name.
    Software::LoadSoftwareIdentity("Brevik", "Variables", "MechanicalVariables", "SystemVariables");
    EXPECT_EQ(Software::VariablesFileName(), folder.path() + "vars_de.ini");
    EXPECT_EQ(Software::SystemVariablesSection(), "SystemVariablesDeutsch");
    EXPECT_EQ(Software::MechanicalVariablesSection(), "MechanicalVariablesEnglish") << "first language's section";
}

// An icon counts only when its file exists. Its full path is then kept, and PrepareFormLook puts
// the picture on the window and on the label it finds by object name.
TEST(ProgramIdentity, IconChangesEveryWindowWhenTheFileExists) {
    ProgramFolder folder;
    // A real picture is written, since the checks below need an icon and a pixmap that could be
    // loaded.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(folder.path() + "logo.png")));
    testsupport::writeFile(folder / "Brevik.ini", "[Brevik]\r\nIcon=logo.png\r\n");
    Software::LoadSoftwareIdentity("Brevik", "", "M", "S");
    EXPECT_EQ(Software::IconFileName(), folder.path() + "logo.png");
    QWidget window;
    auto* logo = new QLabel(&window);
    logo->setObjectName("ImageEntreprise");
    Software::PrepareFormLook(&window, "One", "");
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(window.windowTitle().toStdString(), Software::WindowTitleBase() + std::string(18, ' ') + "One");

    ProgramFolder other;
    testsupport::writeFile(other / "Brevik.ini", "[Brevik]\r\nIcon=none.png\r\n");
    Software::LoadSoftwareIdentity("Brevik", "", "M", "S");
    // A file that is named but absent gives an empty name, not a path to nothing.
    EXPECT_TRUE(Software::IconFileName().empty());
}

TEST(LibraryBinding, VersionFromTheLibraryBesideTheProgram) {
    ProgramFolder folder;
    EXPECT_EQ(VaziLibrary::GetTheVersionString(), "6.01.01");
    // The number is the version text without its dots: 6.01.01 gives 60101.
    EXPECT_EQ(VaziLibrary::GetTheVersionDword(), 60101);
    EXPECT_EQ(VaziLibrary::LibraryPath(), folder.path() + "libVazi_TVL.so");
    EXPECT_TRUE(VaziLibrary::IsLoaded());
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    const auto command = VaziLibrary::CMD_GetOneCommand(0, 0, 0, "");
    ASSERT_TRUE(command.has_value());
}

// Both failures are left pending for the caller and come with an empty result, but their numbers
// tell a missing library from a missing export.
TEST(LibraryBinding, MissingLibraryOrExportIsATrappedFailure) {
    {
        // The argument leaves the library out of the folder; the block ends that folder before one
        // with the library is made.
        ProgramFolder folder(false);
        EXPECT_FALSE(VaziLibrary::GetTheVersionString().has_value());
        EXPECT_EQ(ErrorMng::Pending().number, ErrorMng::kFailureLibraryMissing);
        // -1 says that a failure was pending and has been reported, here in a single box.
        EXPECT_EQ(ErrorMng::ReportError("409", "", ""), -1);
        EXPECT_EQ(folder.ui().remarks.size(), 1u);
    }
    ProgramFolder folder;
    EXPECT_EQ(VaziLibrary::Symbol("TVL_NoSuchExport"), nullptr);
    EXPECT_EQ(ErrorMng::Pending().number, ErrorMng::kFailureExportMissing);
    ErrorMng::ClearPendingFailure();
    // The failed lookup must not spoil the binding: an export that does exist is still found.
    EXPECT_NE(VaziLibrary::Symbol("GetTheVersionDword"), nullptr);
}
