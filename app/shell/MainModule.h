// Start-up of the main program: the command line, the shared library check, the program's
// identity, the settings, the first-run language choice, the login and the main window.
#pragma once

#include <memory>
#include <string>

class frmMain;

namespace MainModule {

// Runs the start-up once. Answers the main window, shown, when the program goes on; null when
// it ends here (the label-program option was handled, or the login was cancelled).
std::unique_ptr<frmMain> Main(const std::string& commandLine);
// True when the command line holds "/SETCODESOFT6" (any case) and it was handled.
bool HandleSetLabelProgramOption(const std::string& commandLine);
// Title "Brevik" and the program version, then the identity file.
void SetApplicationIdentity();
bool CheckFirstRun();
// The command line as one text: the arguments after the program's name, separated by blanks.
std::string JoinCommandLine(int argc, char** argv);

} // namespace MainModule
