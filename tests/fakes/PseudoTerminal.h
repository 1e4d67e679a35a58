// A pseudo-terminal pair for the link tests: the program under test opens slavePath() as its
// serial device, the test (or the fake printer) talks on the master side.
#pragma once

#include <string>

namespace testsupport {

class PseudoTerminal {
  public:
    // Creates the pair and puts the line in raw mode, so that bytes written on the master side
    // before the program opens its end arrive unchanged (no echo, no line editing).
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }
    // Closes the master side: the program's end sees the line hang up.
    void closeMaster();

  private:
    int master_ = -1;
    std::string slavePath_;
};

} // namespace testsupport
