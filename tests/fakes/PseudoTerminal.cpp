/*
 * Opens the master, records the slave's path and sets the line raw through a brief open of the
 * slave; closing the master ends the pair.
 */
#include "fakes/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) throw std::runtime_error(std::string("posix_openpt: ") + std::strerror(errno));
    char name[128] = {};
    // The slave can be opened only after grant and unlock. The master is closed here because a
    // throwing constructor runs no destructor.
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        throw std::runtime_error("pseudo-terminal setup failed");
    }
    slavePath_ = name;
    // The line keeps its settings while the master stays open, also between opens of the slave.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            // Reads return at once with what is there, even nothing.
            t.c_cc[VMIN] = 0;
            t.c_cc[VTIME] = 0;
            ::tcsetattr(slave, TCSANOW, &t);
        }
        ::close(slave);
    }
}

PseudoTerminal::~PseudoTerminal() {
    closeMaster();
}

void PseudoTerminal::closeMaster() {
    if (master_ >= 0) ::close(master_);
    // Makes a second close, such as the destructor's, do nothing.
    master_ = -1;
}

} // namespace testsupport
