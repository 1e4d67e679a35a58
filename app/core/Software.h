// The program's identity: application title, program folder, the identity file (Brevik.ini)
// and the common look every window applies when it loads.
#pragma once

#include <string>

class QWidget;

namespace Software {

// The name every setting is stored under; "Brevik" until the identity file has been read.
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);
// The program version shown in the About box.
inline constexpr const char* kProgramVersion = "4.0.7";

// The program's folder, ending in "/" (the executable's folder unless set, e.g. by tests).
std::string GetAppPath();
void SetAppPath(const std::string& folder);
// The executable's file name without extension.
std::string GetExeName();
void SetExeName(const std::string& name);

std::string FindSoftwareIniFile(const std::string& fileName);
void LoadSoftwareIdentity(const std::string& fileName, const std::string& variablesSection,
                          const std::string& mechanicalPrefix, const std::string& systemPrefix);
// Caption (Displays::BuildWindowTitle), icon and logo ("ImageEntreprise"), character set.
void PrepareFormLook(QWidget* window, const std::string& text1, const std::string& text2);

// Values read from the identity file.
std::string& WindowTitleBase();
const std::string& Comments();
const std::string& IconFileName();
const std::string& VariablesFileName();
const std::string& MechanicalVariablesSection();
const std::string& SystemVariablesSection();
// The company name used for the title base when the identity file gives no title.
inline constexpr const char* kCompanyName = "Tarvolin";

// Back to the state before the first read (tests).
void ResetIdentity();

} // namespace Software
