#include "fakes/FakePrinter.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace fakeprinter {
namespace {

using Clock = std::chrono::steady_clock;

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int listenOnLoopback(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    setNonBlocking(fd);
    port = ntohs(addr.sin_port);
    return fd;
}

int openPtyMaster(std::string& slavePath) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0) ::close(master);
        throw std::runtime_error("cannot create a pseudo-terminal");
    }
    slavePath = name;
    // Raw line from the start: bytes sent before the program opens its end must not be echoed
    // or edited. The line keeps these settings while the master stays open.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            t.c_cc[VMIN] = 0;
            t.c_cc[VTIME] = 0;
            ::tcsetattr(slave, TCSANOW, &t);
        }
        ::close(slave);
    }
    return master;
}

} // namespace

std::string Command(std::string_view lettersAndParameters) {
    return "\x1B"
           "0" +
           std::string(lettersAndParameters) + "\r\n";
}

Answer Answer::Bytes(std::string bytes) {
    return Answer{{Piece{std::move(bytes), Ms(0)}}, Then::StayOpen};
}

Answer Answer::Late(std::string bytes, Ms delay) {
    return Answer{{Piece{std::move(bytes), delay}}, Then::StayOpen};
}

Answer Answer::InPieces(std::vector<std::string> parts, Ms gap) {
    Answer a;
    for (std::size_t i = 0; i < parts.size(); ++i)
        a.pieces.push_back(Piece{std::move(parts[i]), i == 0 ? Ms(0) : gap});
    return a;
}

Answer Answer::Silent() {
    return Answer{};
}

Answer Answer::AndThen(Then how) const {
    Answer a = *this;
    a.then = how;
    return a;
}

FakePrinter::FakePrinter(Line line) : line_(line) {
    if (line_ == Line::Tcp)
        listenFd_ = listenOnLoopback(port_);
    else
        connFd_ = openPtyMaster(devicePath_);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    thread_ = std::thread([this] { run(); });
}

FakePrinter::~FakePrinter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake();
    thread_.join();
    for (int fd : {listenFd_, connFd_, wakeRead_, wakeWrite_})
        if (fd >= 0) ::close(fd);
}

void FakePrinter::wake() {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &c, 1);
}

void FakePrinter::On(std::string request, Answer answer, int times) {
    std::lock_guard lock(mutex_);
    rules_.push_back(Rule{std::move(request), std::move(answer), times});
    matchRules();
}

void FakePrinter::AfterBytes(std::size_t count, Answer answer) {
    {
        std::lock_guard lock(mutex_);
        byteTriggers_.emplace_back(count, std::move(answer));
    }
    wake();
}

void FakePrinter::OnConnect(Answer answer) {
    std::lock_guard lock(mutex_);
    onConnect_.push_back(std::move(answer));
}

void FakePrinter::Send(Answer answer) {
    {
        std::lock_guard lock(mutex_);
        schedule(answer);
    }
    wake();
}

void FakePrinter::ClearScript() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    byteTriggers_.clear();
    onConnect_.clear();
}

std::string FakePrinter::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t FakePrinter::ReceivedCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

bool FakePrinter::WaitForReceived(std::size_t count, Ms timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void FakePrinter::ForgetReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
    unmatched_.clear();
}

int FakePrinter::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool FakePrinter::WaitUntilSent(Ms timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return scheduled_.empty() && outBuffer_.empty(); });
}

uint16_t FakePrinter::UnusedTcpPort() {
    // The port stays bound, never listening, until the test program ends: a connection to it is
    // refused, and no other socket (of this or a parallel test program) can take it meanwhile.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind on 127.0.0.1");
    }
    return ntohs(addr.sin_port);
}

void FakePrinter::schedule(const Answer& answer) {
    auto at = Clock::now();
    if (!scheduled_.empty()) at = std::max(at, scheduled_.back().due);
    for (std::size_t i = 0; i < answer.pieces.size(); ++i) {
        at += answer.pieces[i].delay;
        scheduled_.push_back(Scheduled{at, answer.pieces[i].bytes, false, Then::StayOpen});
    }
    if (answer.then != Then::StayOpen) scheduled_.push_back(Scheduled{at, std::string(), true, answer.then});
}

void FakePrinter::matchRules() {
    bool matched = true;
    while (matched) {
        matched = false;
        for (auto it = rules_.begin(); it != rules_.end(); ++it) {
            const std::size_t at = unmatched_.find(it->request);
            if (it->request.empty() || at == std::string::npos) continue;
            unmatched_.erase(0, at + it->request.size());
            schedule(it->answer);
            if (it->timesLeft > 0 && --it->timesLeft == 0) rules_.erase(it);
            matched = true;
            break;
        }
    }
    if (!scheduled_.empty()) wake();
}

void FakePrinter::onReceived(const char* data, std::size_t n) {
    std::lock_guard lock(mutex_);
    received_.append(data, n);
    receivedTotal_ += n;
    unmatched_.append(data, n);
    matchRules();
    for (auto it = byteTriggers_.begin(); it != byteTriggers_.end();) {
        if (receivedTotal_ >= it->first) {
            schedule(it->second);
            it = byteTriggers_.erase(it);
        } else {
            ++it;
        }
    }
    changed_.notify_all();
}

void FakePrinter::closeConnection(bool reset) {
    if (connFd_ < 0) return;
    if (reset && line_ == Line::Tcp) {
        linger hard{1, 0}; // close with a reset, not an orderly end
        ::setsockopt(connFd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    ::close(connFd_);
    connFd_ = -1;
}

// Writes what it can of the output buffer; false when the connection failed.
bool FakePrinter::pumpOutput() {
    while (!outBuffer_.empty() && connFd_ >= 0) {
        const ssize_t n = ::send(connFd_, outBuffer_.data(), outBuffer_.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(connFd_, outBuffer_.data(), outBuffer_.size());
            if (w > 0) {
                outBuffer_.erase(0, static_cast<std::size_t>(w));
                continue;
            }
            if (w < 0 && (errno == EAGAIN || errno == EINTR)) return true;
            if (w < 0 && errno == EIO) return true; // pty with no one on the other end yet: keep it
            return false;
        }
        if (n > 0) {
            outBuffer_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        return false;
    }
    return true;
}

void FakePrinter::run() {
    auto ptyQuietUntil = Clock::now();
    for (;;) {
        auto next = Clock::now() + Ms(200);
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            // Move what is due into the output buffer; an end of the connection waits for the
            // bytes before it.
            while (!scheduled_.empty() && scheduled_.front().due <= Clock::now() && !endAfterOutBuffer_) {
                Scheduled s = std::move(scheduled_.front());
                scheduled_.pop_front();
                if (s.last) {
                    endAfterOutBuffer_ = true;
                    afterOutBuffer_ = s.then;
                } else {
                    outBuffer_ += s.bytes;
                }
            }
            if (!pumpOutput()) closeConnection(false);
            if (endAfterOutBuffer_ && (outBuffer_.empty() || connFd_ < 0)) {
                closeConnection(afterOutBuffer_ == Then::Reset);
                outBuffer_.clear();
                endAfterOutBuffer_ = false;
            }
            if (connFd_ < 0) outBuffer_.clear();
            changed_.notify_all();
            if (!scheduled_.empty() && !endAfterOutBuffer_) next = std::min(next, scheduled_.front().due);
        }

        std::vector<pollfd> fds;
        fds.push_back(pollfd{wakeRead_, POLLIN, 0});
        if (listenFd_ >= 0) fds.push_back(pollfd{listenFd_, POLLIN, 0});
        const bool watchConn = connFd_ >= 0 && (line_ == Line::Tcp || Clock::now() >= ptyQuietUntil);
        if (watchConn) {
            short events = POLLIN;
            if (!outBuffer_.empty()) events |= POLLOUT;
            fds.push_back(pollfd{connFd_, events, 0});
        } else if (connFd_ >= 0) {
            next = std::min(next, ptyQuietUntil);
        }
        const auto wait = std::chrono::duration_cast<Ms>(next - Clock::now()).count();
        ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0) + 1));

        char drain[64];
        while (::read(wakeRead_, drain, sizeof drain) > 0) {
        }
        for (const pollfd& p : fds) {
            if (p.fd == listenFd_ && (p.revents & POLLIN)) {
                const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd >= 0) {
                    // What the previous connection sent before it closed is still queued on it:
                    // take it in first, or a quick reconnect would lose the end of a send.
                    if (line_ == Line::Tcp && connFd_ >= 0) {
                        char buf[65536];
                        ssize_t n;
                        while ((n = ::read(connFd_, buf, sizeof buf)) > 0)
                            onReceived(buf, static_cast<std::size_t>(n));
                    }
                    std::lock_guard lock(mutex_);
                    closeConnection(false);
                    connFd_ = fd;
                    ++connections_;
                    unmatched_.clear();
                    outBuffer_.clear();
                    scheduled_.clear();
                    endAfterOutBuffer_ = false;
                    for (const Answer& a : onConnect_)
                        schedule(a);
                    changed_.notify_all();
                }
            } else if (p.fd == connFd_ && connFd_ >= 0 && p.revents) {
                char buf[65536];
                const ssize_t n = ::read(connFd_, buf, sizeof buf);
                if (n > 0) {
                    onReceived(buf, static_cast<std::size_t>(n));
                } else if (line_ == Line::Tcp && (n == 0 || (errno != EAGAIN && errno != EINTR))) {
                    std::lock_guard lock(mutex_);
                    closeConnection(false);
                } else if (line_ == Line::Pty && n < 0 && errno == EIO) {
                    // Nobody has the other end open: look again in a moment instead of spinning.
                    ptyQuietUntil = Clock::now() + Ms(5);
                }
            }
        }
    }
}

} // namespace fakeprinter
