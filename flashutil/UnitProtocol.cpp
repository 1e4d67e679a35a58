// The single steps of the conversation with the unit.
#include "flashutil/HexFile.h"
#include "flashutil/TransferEngine.h"

#include <array>
#include <thread>

namespace ladrin {

using namespace std::chrono_literals;

namespace {

constexpr unsigned char kEsc = 27;

// Replies whose count running out means the unit said something else: the step fails, so that a
// failed load or flash write can never end in "Done". Prompts and the erase step keep the count.
bool countOutFails(std::string_view text) {
    // The match is exact, blanks included, so these must stay equal to the texts the steps pass to
    // expectText. A text missing here counts as success when its count runs out.
    return text == " RDY. " || text == "RDY. " || text == "WRT.." || text == "ACK" || text == "ACK ";
}

struct ErrorReply {
    const char* code;
    const char* message;
};
// Searched in this order, and each code is four characters long, which waitForByte relies on for
// its window.
constexpr std::array<ErrorReply, 5> kErrorReplies = {{
    {"X 00", "Write not allowed."},
    {"X 01", "Improper EOL or BOL."},
    {"X 02", "ABORT detected or\nimproper ASCII in line header."},
    {"X 03", "ABORT detected orimproper ASCII in line."},
    {"X 04", "Checksum improper."},
}};

// Only the first byte decides: "H12" gives HVKDX. A reply with another first letter is shown as it
// came, and an empty one stays empty.
std::string unitTypeName(const std::string& reply) {
    switch (reply.empty() ? '\0' : reply[0]) {
    case 'G':
        return "MOLTA";
    case 'H':
        return "HVKDX";
    case 'P':
        return "KDX";
    case 'S':
        return "KXRN";
    default:
        return reply;
    }
}

// Uses the low eight bits only: 26 is 0x1A and gives "1A".
std::string twoHexDigits(int n) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[(n >> 4) & 15], digits[n & 15]};
}

} // namespace

// The link, view and stop flag are held by reference and must outlive the engine. A null log means
// no logging, and an empty sleep makes pause() really sleep.
TransferEngine::TransferEngine(UnitLink& link, TransferView& view, std::atomic<bool>& stop, DebugLog* log,
                               Sleep sleep)
    : link_(link), view_(view), stop_(stop), log_(log), sleep_(std::move(sleep)) {}

void TransferEngine::pause(std::chrono::milliseconds d) {
    if (sleep_)
        sleep_(d);
    else
        std::this_thread::sleep_for(d);
}

// Raising the stop flag is what ends the run: the waiting loops test it and return. The exchange
// tests and sets in one step, so of two threads failing together only one shows its message.
void TransferEngine::fail(const std::string& text) {
    // After the first failure (or a user's Stop) everything only winds down: one message is enough.
    if (stop_.exchange(true)) return;
    view_.message(kCaption, text);
}

// Turns the link's result into go on or give up. Stopped shows no message because the stop request
// is already known; the other two failures go through fail() and so stop the whole run.
bool TransferEngine::writeByte(unsigned char c) {
    switch (link_.writeByte(c)) {
    case WriteResult::Written:
        return true;
    case WriteResult::Stopped:
        return false;
    case WriteResult::Failed:
        fail("Unable to write to port");
        return false;
    case WriteResult::Silent:
        fail("No reply from unit.");
        return false;
    }
    return false;
}

// The byte is shown and logged even when the write failed; many callers ignore the result and rely
// on the next wait to notice the stop.
bool TransferEngine::sendChar(unsigned char c) {
    bool ok = writeByte(c);
    view_.appendCommandChar(static_cast<char>(c));
    if (log_) log_->logSent(c);
    return ok;
}

bool TransferEngine::sendString(std::string_view s) {
    for (char c : s) {
        view_.appendCommandChar(c);
        if (log_) log_->logSent(static_cast<unsigned char>(c));
        if (!writeByte(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// An empty result normally means just that nothing came in time. The closed line is looked at only
// then, so bytes received before the hang-up are still handed out first.
std::optional<unsigned char> TransferEngine::take(std::chrono::milliseconds wait) {
    auto b = link_.takeByte(wait);
    if (b) {
        if (log_) log_->logReceived(*b);
    } else if (link_.lineClosed()) {
        fail("Unable to write to port");
    }
    return b;
}

// Not a plain test: when the limit has passed it also calls fail(), which stops the run. Without a
// limit a wait ends only by an answer or a stop.
bool TransferEngine::waitOver(WaitStart since) {
    // Counted from the start of the wait, not from the last byte heard: noise never holds it.
    if (!job_.silenceLimit) return false;
    if (std::chrono::steady_clock::now() - since < *job_.silenceLimit) return false;
    fail("No reply from unit.");
    return true;
}

// Looks for a code anywhere in the text, so other bytes before it do not hide it.
std::optional<std::string> TransferEngine::errorReplyIn(const std::string& heard) const {
    for (const auto& e : kErrorReplies)
        if (heard.find(e.code) != std::string::npos) return std::string(e.message);
    return std::nullopt;
}

bool TransferEngine::waitForByte(unsigned char wanted, std::chrono::milliseconds poll) {
    const auto since = startWait();
    std::string heard; // the last few other bytes, where an error reply would show
    while (!stopped()) {
        auto b = take(poll);
        if (b && *b == wanted) return true;
        if (b) {
            heard.push_back(static_cast<char>(*b));
            // Four characters are enough to hold one whole code: after "ABX 01" the window is "X
            // 01". The wanted byte is tested earlier and never enters it.
            if (heard.size() > 4) heard.erase(0, heard.size() - 4);
            if (auto refusal = errorReplyIn(heard)) {
                fail(*refusal);
                return false;
            }
        }
        if (waitOver(since)) return false;
    }
    return false;
}

// Reads until the text, an error code or `count` bytes have come, checking after each byte so that
// nothing behind the text is taken. What was read stays in reply_ until the next call; sendHexFile
// and erasePage take their data from there.
bool TransferEngine::expectText(std::string_view text, std::size_t count) {
    reply_.clear();
    view_.setAction("Expecting \"" + std::string(text) + "\"");
    const auto since = startWait();
    for (;;) {
        if (stopped()) return false;
        auto b = take(5ms);
        if (!b) {
            if (waitOver(since)) return false;
            continue;
        }
        reply_.push_back(static_cast<char>(*b));
        if (reply_.find(text) != std::string::npos) {
            view_.setAction("");
            return true;
        }
        // Shown directly and not through fail(), so the stop flag stays down and quitStep can
        // still talk to the unit.
        if (auto error = errorReplyIn(reply_)) {
            view_.message(kCaption, *error);
            view_.setAction("");
            return false;
        }
        // For a text not listed in countOutFails this is a success: erasePage waits for ">" with a
        // count of 6, and six other bytes end that wait with true.
        if (reply_.size() >= count) {
            view_.setAction("");
            if (!countOutFails(text)) return true;
            view_.message(kCaption, "Unexpected reply from unit");
            return false;
        }
        if (waitOver(since)) return false;
    }
}

bool TransferEngine::sendEscExpectPrompt() {
    sendChar(kEsc);
    return expectText(">", 80);
}

bool TransferEngine::connectUnit() {
    view_.setStep("Connecting to KDX/KXRN unit");
    sendChar(' ');
    static constexpr unsigned char kConnect[] = {kEsc, 'B', kEsc, '1', kEsc, '1',
                                                 kEsc, '1', kEsc, '1', kEsc, '1'};
    // Taken once, before the first round, so the silence limit covers all the rounds together.
    const auto since = startWait();
    while (!stopped()) {
        for (unsigned char c : kConnect) {
            if (stopped() || !sendChar(c)) return false;
            pause(10ms);
        }
        // Only empty waits count, so a round listens for about 13 x 200 ms = 2.6 s of silence
        // before the connect bytes are sent again. Other bytes neither count nor reset the count.
        for (int empty = 0; empty < 13;) {
            if (stopped() || waitOver(since)) return false;
            auto b = take(200ms);
            if (!b) {
                ++empty;
            } else if (*b == '>') {
                // The unit answers each connect byte: let the rest of those prompts arrive and drop
                // them, so that none of them is taken for a later answer.
                pause(50ms);
                link_.purge();
                return true;
            }
        }
    }
    return false;
}

// Has no result of its own: a refusal raises the stop flag through fail(), and runTransferSequence
// tests that flag right after the call.
void TransferEngine::verifyPermissions() {
    view_.setStep("Verifying Permissions");
    if (!sendChar('R')) return;
    if (!waitForByte('?', 10ms) || !waitForByte(' ', 10ms)) return;
    pause(5ms);
    if (!sendString("0F")) return;
    if (!waitForByte('=', 10ms)) return;
    std::string value;
    const auto since = startWait();
    for (;;) {
        if (stopped() || waitOver(since)) return;
        auto b = take(10ms);
        if (!b) continue;
        if (*b == '\r') break;
        // Reading goes on to the CR so that the rest of the line is not left for the next step,
        // but only the first 20 characters are kept; the test below needs two.
        if (value.size() < 20) value.push_back(static_cast<char>(*b));
    }
    if (value.compare(0, 2, "74") == 0)
        expectText(">", 80);
    else
        fail("Flash write disabled.");
}

// False means the unit answered 'z' with a bare prompt, true that it named a type. True also comes
// back after a stop or a failed write, so the caller has to test for a stop before using the
// result.
bool TransferEngine::identifyUnit() {
    if (!sendChar('z')) return true;
    std::string got;
    const auto asked = startWait();
    // Ends after three bytes or at the first '>'. "H12" is therefore a type, while ">" and "\r\n>"
    // are both a prompt.
    while (got.size() < 3 && (got.empty() || got.back() != '>') && !stopped()) {
        if (waitOver(asked)) return true;
        auto b = take(5ms);
        if (b) got.push_back(static_cast<char>(*b));
    }
    if (stopped()) return true;
    if (!got.empty() && got.back() == '>') {
        view_.setUnitType("KDX/KXRN");
        sendEscExpectPrompt();
        return false;
    }
    view_.setUnitType(unitTypeName(got));
    if (!expectText(">", 80)) return true;
    if (job_.transferMode == 2 && job_.fastAllowed) {
        pause(50ms);
        link_.purge();
        sendChar('F');
        pause(25ms);
        const auto switchAsked = startWait();
        // Gives up after 13 empty waits of 5 ms, or at a prompt; the line then simply keeps its
        // present speed.
        for (int empty = 0; empty < 13 && !stopped() && !waitOver(switchAsked);) {
            auto b = take(5ms);
            if (!b) {
                ++empty;
            } else if (*b == '>') {
                break;
            } else if (*b == 'f') {
                unitFast_ = true;
                // The line may change only after the 'f' was read at the old speed. Whatever
                // arrives around the change is purged before ESC asks for a prompt at the new one.
                link_.goFast();
                pause(100ms);
                link_.purge();
                sendEscExpectPrompt();
                break;
            }
        }
    }
    return true;
}

bool TransferEngine::loadFileToRam(const std::string& path) {
    // A file that cannot be read or is not sound is refused before the unit is told to load: a
    // unit waiting for data would take the quit step's bytes as data and never answer.
    if (!hexLines(path)) return false;
    view_.setStep("Loading file to RAM");
    view_.setAction("Load Command");
    sendChar('L');
    view_.setAction("Expect RDY");
    if (!expectText(" RDY. ", 80)) return false;
    // The lines come from files_, where hexLines above put them, so the file is not read again.
    // True means the unit's checksum matched.
    return sendHexFile(path);
}

bool TransferEngine::writeRamToFlash() {
    view_.setStep("Writing RAM to Flash");
    view_.setAction("Write Command");
    sendChar('!');
    view_.setAction("Expect WRT..");
    if (!expectText("WRT..", 80)) return false;
    view_.setAction("Expect ACK");
    pause(100ms);
    if (!expectText("ACK", 80)) return false;
    sendChar(kEsc);
    // The ">" is not in countOutFails, so 20 other bytes end this wait with true as well.
    return expectText(">", 20);
}

void TransferEngine::mapIntercepts() {
    sendEscExpectPrompt();
    view_.setStep("Mapping Intercepts");
    sendChar('M');
    // The prompt is awaited only if the first wait succeeded. Neither result reaches commonEnd,
    // which goes on either way.
    if (expectText("OK", 80)) expectText(">", 20);
}

bool TransferEngine::selectPage(int page, bool newUnit, bool legacy) {
    sendChar('P');
    // The 'b' form is for a new unit with a project that is not legacy; the other three
    // combinations take 'a'.
    sendChar(newUnit && !legacy ? 'b' : 'a');
    if (!expectText(" D ? ", 80)) return false;
    sendString(twoHexDigits(page));
    return expectText(">", 80);
}

bool TransferEngine::erasePage(int page, bool newUnit, bool legacy) {
    view_.setAction("Erasing Page");
    if (!selectPage(page, newUnit, legacy)) return false;
    sendChar('E');
    view_.setStep("Erasing Page");
    if (!expectText(">", 6)) return false;
    view_.setStep("Done Page");
    // Copied because the next expectText clears reply_.
    std::string head = reply_.substr(0, 6);
    auto b = head.find("B.");
    auto c = head.find("C.");
    // Whichever mark comes first decides: "B.C.>" needs only a CR, "C.B.>" gets 'a' before the CR.
    // With neither mark a CR alone is sent and the prompt decides.
    if (b != std::string::npos && (c == std::string::npos || b < c)) {
        sendChar('\r');
        expectText(">", 80);
        return true;
    }
    if (c != std::string::npos) sendChar('a');
    sendChar('\r');
    return expectText(">", 80);
}

// pagedTransfer erases all pages before it writes the first, so the page has to be selected again
// here.
bool TransferEngine::writePage(int page, bool newUnit, bool legacy, const std::string& path) {
    view_.setAction("Writing Page");
    if (!selectPage(page, newUnit, legacy)) return false;
    if (!loadFileToRam(path)) return false;
    return writeRamToFlash();
}

// Returns a pointer into files_, which is good only until prepareFiles clears it. Only files that
// passed the record check are stored; on null the user has already been told why.
const std::vector<std::string>* TransferEngine::hexLines(const std::string& path) {
    if (auto known = files_.find(path); known != files_.end()) return &known->second;
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        view_.message(kCaption, "File " + path + " not found.");
        return nullptr;
    }
    auto lines = SplitTransferLines(*bytes);
    if (auto fault = CheckHexRecords(lines)) {
        view_.message(kCaption, HexFaultMessage(*fault, path));
        return nullptr;
    }
    return &files_.emplace(path, std::move(lines)).first->second;
}

void TransferEngine::leaveMonitor(bool atPrompt) {
    sendChar('Q');
    // Leaving its monitor puts the unit back at its start speed; a unit that was not at its
    // prompt (in the middle of a load, or not answering) takes the 'Q' for something else.
    if (atPrompt) unitFast_ = false;
}

// With a silence limit set, the && skips expectText, so atPrompt is false and leaveMonitor keeps
// unitFast_ as it was.
void TransferEngine::quitStep() {
    sendChar(' ');
    // On the command line the run is over once a step has failed: nobody waits for the prompt.
    const bool atPrompt = !job_.silenceLimit && expectText(">", 80);
    leaveMonitor(atPrompt);
}

} // namespace ladrin
