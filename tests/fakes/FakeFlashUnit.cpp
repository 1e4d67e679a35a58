/*
 * Plays a serial flash unit for tests, on a pseudo-terminal that the utility opens like a real
 * port. The model is a state machine: it takes one byte with the speed it was sent at and returns
 * the answer, and the knobs make it err, fall silent, send noise, answer late or hang up. The
 * other class owns the terminal and a thread that reads the bytes, feeds them to the model under
 * the mutex and writes the answers back. The lock is released before anything is sent, so a slow
 * reader does not hold up a test that looks at the model.
 */
#include "fakes/FakeFlashUnit.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace fakes {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads two hex digits, so "3A" gives 3 * 16 + 10 = 58. The result is -1 when either is no hex
// digit or the text ends too soon.
int pairAt(const std::string& s, std::size_t at) {
    if (at + 1 >= s.size()) return -1;
    int hi = hexValue(s[at]);
    int lo = hexValue(s[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Keeps the low 16 bits only: 0x10000 comes out as "0000".
std::string hex4(unsigned v) {
    static const char* d = "0123456789ABCDEF";
    return {d[(v >> 12) & 15], d[(v >> 8) & 15], d[(v >> 4) & 15], d[v & 15]};
}

// The B constants need not equal the rates they stand for. An unlisted speed gives 0, which
// receive() takes as unknown and does not hold against the byte.
unsigned speedOf(speed_t s) {
    switch (s) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

} // namespace

FakeFlashUnitModel::FakeFlashUnitModel(FakeFlashUnitKnobs knobs) : knobs_(std::move(knobs)) {}

std::string FakeFlashUnitModel::receivedText() const {
    std::string s;
    for (const auto& r : received_)
        s.push_back(static_cast<char>(r.byte));
    return s;
}

// Adds up the data bytes of the lines that begin with a colon, modulo 65536. The pair at 1 is the
// count and the data starts at 9; what lies between and after is left out. For ":020000001020CE"
// the count is 2 and the sum 0x10 + 0x20 = 0x30.
std::uint16_t FakeFlashUnitModel::sumOf(const std::string& data) {
    std::uint16_t sum = 0;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] != ':') continue;
        // An unreadable count is -1, so the loop is skipped and the line adds nothing.
        int count = pairAt(line, 1);
        for (int i = 0; i < count; ++i) {
            int b = pairAt(line, 9 + 2 * static_cast<std::size_t>(i));
            if (b >= 0) sum = static_cast<std::uint16_t>(sum + b);
        }
    }
    return sum;
}

// An injected error also drops the unit back to the prompt. Callers that go on to another state
// therefore look at the returned text first.
std::string FakeFlashUnitModel::errorOr(FakeFlashUnitKnobs::At at, std::string normal) {
    if (knobs_.errorAt == at && !knobs_.errorCode.empty()) {
        state_ = State::Prompt;
        return knobs_.errorCode;
    }
    return normal;
}

// The order of the checks matters: the byte is recorded and echoed even when the unit is silent or
// noisy, and the fault triggers come before the speed check, so a garbled byte can still set them
// off.
std::string FakeFlashUnitModel::receive(unsigned char byte, unsigned speed) {
    received_.push_back({byte, speed});
    // The delay belongs to this byte's answer alone; command() may set it again below.
    answerLate_ = std::chrono::milliseconds(0);
    const auto now = std::chrono::steady_clock::now();
    std::string out;
    if (knobs_.echo) out.push_back(static_cast<char>(byte));
    if (hangUp_) return out;
    if (knobs_.closeFrom != 0 && byte == knobs_.closeFrom) {
        hangUp_ = true;
        wentWrong_ = now;
        return out;
    }
    if (knobs_.silentFrom != 0 && byte == knobs_.silentFrom && !knobs_.silent) {
        // Stays set, so the byte that triggers it and those after it get no answer beyond the
        // echo.
        knobs_.silent = true;
        wentWrong_ = now;
    }
    if (knobs_.silent) {
        if (!wentWrong_) wentWrong_ = now;
        return out;
    }
    if (noisy_) return out;
    // The skip count goes down only on a matching byte: with 2, the first two pass and the third
    // arms the noise.
    if (knobs_.noiseFrom != 0 && byte == knobs_.noiseFrom && !noiseArmed_ && knobs_.noiseFromSkip-- <= 0) {
        noiseArmed_ = true;
        noiseBudget_ = knobs_.noiseKeep;
    }
    // A byte sent at another speed than the unit's own arrives garbled: nothing it understands.
    if (speed != 0 && speed != ownSpeed_) return out;
    std::string answer = understand(byte);
    if (noiseArmed_) {
        // The budget counts answer bytes, not echoes. With 5 to keep, an answer of 3 leaves 2, and
        // a next one of 4 is cut to 2 before the noise starts. A budget of 0 starts it at once.
        if (answer.size() >= noiseBudget_) {
            answer.resize(noiseBudget_);
            noisy_ = true;
            wentWrong_ = now;
        } else {
            noiseBudget_ -= answer.size();
        }
    }
    return out + answer;
}

std::string FakeFlashUnitModel::understand(unsigned char byte) {
    if (state_ != State::Prompt) return command(byte);
    // The access word is held until it is complete or cannot be it any more.
    const std::string word = knobs_.accessWord + "\r";
    // With the word "AB", the bytes A and B are held without an answer and the carriage return
    // completes it. A followed by R cannot be the word, so both are then run as commands in order.
    std::string candidate = pending_ + static_cast<char>(byte);
    if (!knobs_.accessWord.empty() && word.compare(0, candidate.size(), candidate) == 0) {
        if (candidate == word) {
            accessOpened_ = true;
            pending_.clear();
            return ">";
        }
        pending_ = candidate;
        return {};
    }
    // Emptied before the replay, because command() collects its own two-character arguments in the
    // same string.
    pending_.clear();
    std::string out;
    for (char c : candidate)
        out += command(static_cast<unsigned char>(c));
    return out;
}

std::string FakeFlashUnitModel::command(unsigned char byte) {
    using At = FakeFlashUnitKnobs::At;
    switch (state_) {
    case State::Data:
        // Escape ends the load; every other byte, line breaks included, is data.
        if (byte != 27) {
            data_.push_back(static_cast<char>(byte));
            return {};
        }
        // Kept even if an error answer follows, so a test can see what arrived.
        loads_.push_back(data_);
        state_ = State::Prompt;
        if (knobs_.bareAck) return errorOr(At::AfterData, "ACK ");
        // Without rightSum the answer is one too high: 0031 for a sum of 0030.
        return errorOr(At::AfterData,
                       hex4(static_cast<unsigned>(sumOf(data_) + (knobs_.rightSum ? 0 : 1))) + " ACK \r\n");
    case State::Permission:
        pending_.push_back(static_cast<char>(byte));
        // Two characters are awaited and dropped unchecked; the knob alone decides the answer.
        if (pending_.size() < 2) return {};
        pending_.clear();
        state_ = State::Prompt;
        return "=" + knobs_.permission + "\r\n>";
    case State::PageLetter:
        state_ = State::PageDigits;
        return " D ? ";
    case State::PageDigits:
        pending_.push_back(static_cast<char>(byte));
        if (pending_.size() < 2) return {};
        // Read as hex, so "1F" selects page 31. Two characters that are no hex pair give -1, which
        // counts as no page.
        selectedPage_ = pairAt(pending_, 0);
        pending_.clear();
        state_ = State::Prompt;
        return ">";
    case State::Prompt:
        break;
    }
    switch (byte) {
    case '\r':
        // The prompt after an erase has a delay of its own, apart from that of the erase reply,
        // and only the first carriage return gets it.
        if (erasing_) {
            erasing_ = false;
            answerLate_ = knobs_.erasePromptLate;
        }
        return ">";
    case ' ':
    case 27:
        return ">";
    case 'R': {
        std::string r = errorOr(At::Permission, "? ");
        if (r == "? ") state_ = State::Permission;
        return r;
    }
    case 'z':
        return knobs_.typeLetter ? std::string{knobs_.typeLetter, '\r', '\n', '>'} : ">";
    case 'F':
        if (knobs_.speedAnswer == 'f') {
            // From the next byte on, anything sent at another known speed is ignored until Q
            // restores 9600.
            ownSpeed_ = 115200;
            return "f";
        }
        return knobs_.speedAnswer == '>' ? ">" : "";
    case 'L':
    case 'O':
    case 'T': {
        // L works without the access word; O and T are refused until it has been given.
        if (byte != 'L' && !accessOpened_) return "X 00";
        std::string r = errorOr(At::LoadCommand, byte == 'L' ? " RDY. " : "RDY. ");
        if (r.find("RDY") != std::string::npos) {
            state_ = State::Data;
            data_.clear();
            // Noted when the load begins, so that a write is recorded as a page only if a page was
            // selected by then.
            loadIsPage_ = selectedPage_ >= 0;
        }
        return r;
    }
    case '!': {
        std::string r = errorOr(At::WriteCommand, "WRT..\r\nACK\r\n");
        if (r.find("WRT") != std::string::npos && loadIsPage_) {
            written_.push_back(selectedPage_);
            // One load counts as one written page: a second write command is answered but not
            // recorded.
            loadIsPage_ = false;
        }
        return r;
    }
    case 'P':
        state_ = State::PageLetter;
        return {};
    case 'E':
        erased_.push_back(selectedPage_);
        erasing_ = true;
        answerLate_ = knobs_.eraseReplyLate;
        return knobs_.eraseReply;
    case 'M':
        return errorOr(At::MapIntercepts, "OK\r\n>");
    case 'Q':
        // Leaving the monitor puts the unit back at its start speed.
        ++quits_;
        ownSpeed_ = 9600;
        return {};
    default:
        return {};
    }
}

FakeFlashUnit::FakeFlashUnit(FakeFlashUnitKnobs knobs) : model_(std::move(knobs)) {
    // Non-blocking, so a read or write cannot hold the thread and keep it from seeing running_
    // change.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    slave_ = ptsname(master_);
    // Held open so that the line keeps its settings between two opens by the utility, and raw so
    // that nothing is echoed before the utility configures it.
    slaveKeeper_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveKeeper_ < 0) throw std::runtime_error("pseudo-terminal slave cannot be opened");
    termios t{};
    tcgetattr(slaveKeeper_, &t);
    cfmakeraw(&t);
    cfsetspeed(&t, B9600);
    tcsetattr(slaveKeeper_, TCSANOW, &t);
    // Started last, since run() uses the model and the terminal at once.
    thread_ = std::thread([this] { run(); });
}

FakeFlashUnit::~FakeFlashUnit() {
    // The thread must have ended before the descriptors it uses are closed.
    running_ = false;
    thread_.join();
    ::close(slaveKeeper_);
    if (master_ >= 0) ::close(master_);
}

void FakeFlashUnit::hangUp() {
    // The exchange lets just one caller have the descriptor, so it is closed once; -1 tells the
    // others that the line is gone.
    const int fd = master_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

unsigned FakeFlashUnit::lineSpeed() const {
    termios t{};
    const int fd = master_;
    // On a pseudo-terminal the master reports the settings made on the slave, which is how the
    // speed the utility chose is seen.
    if (fd < 0 || tcgetattr(fd, &t) != 0) return 0;
    return speedOf(cfgetospeed(&t));
}

void FakeFlashUnit::inject(const std::string& bytes) {
    sendBack(bytes);
}

void FakeFlashUnit::sendBack(const std::string& bytes) {
    // Nobody may be reading the line any more: give up when the unit is being shut down rather
    // than wait for ever.
    std::size_t done = 0;
    while (done < bytes.size() && running_) {
        const int fd = master_;
        if (fd < 0) return;
        pollfd p{fd, POLLOUT, 0};
        // The short wait brings the loop back to check running_ even when the line takes nothing.
        if (::poll(&p, 1, 50) <= 0 || !(p.revents & POLLOUT)) continue;
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
    }
}

void FakeFlashUnit::run() {
    std::string chunk(4096, '\0');
    auto lastNoise = std::chrono::steady_clock::now();
    while (running_) {
        // While paused, nothing is read and the bytes wait in the terminal.
        if (paused_ || master_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::optional<char> noise;
        {
            std::lock_guard lock(mutex_);
            if (model_.noisy()) noise = model_.knobs().noiseByte;
        }
        const auto now = std::chrono::steady_clock::now();
        if (noise && now - lastNoise >= std::chrono::milliseconds(20)) {
            lastNoise = now;
            sendBack(std::string(1, *noise));
        }
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) {
            // With the slave side hung up poll returns at once, so without this pause the loop
            // would spin.
            if (p.revents & (POLLHUP | POLLERR)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        ssize_t n = ::read(master_, chunk.data(), chunk.size());
        if (n <= 0) continue;
        // Read once for the chunk, so all its bytes are judged by the speed set at this moment.
        unsigned speed = lineSpeed();
        std::string reply;
        bool hangUpNow = false;
        for (ssize_t i = 0; i < n; ++i) {
            std::string answer;
            std::chrono::milliseconds late{0};
            {
                std::lock_guard lock(mutex_);
                answer = model_.receive(static_cast<unsigned char>(chunk[i]), speed);
                late = model_.answerLate();
                hangUpNow = model_.hangingUp();
            }
            if (late.count() == 0 || answer.empty()) {
                reply += answer;
                continue;
            }
            // What came before goes out now; the late answer after its delay, in order.
            sendBack(reply);
            reply.clear();
            const auto due = std::chrono::steady_clock::now() + late;
            while (running_ && std::chrono::steady_clock::now() < due)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Taken before sending, so the recorded time is not later than the moment the other
            // side can see the answer.
            const auto sending = std::chrono::steady_clock::now();
            sendBack(answer);
            std::lock_guard lock(mutex_);
            lateAnswerSent_ = sending;
        }
        sendBack(reply);
        // Comes after the reply, so that what was answered before the closing byte still goes out.
        if (hangUpNow) hangUp();
    }
}

} // namespace fakes
