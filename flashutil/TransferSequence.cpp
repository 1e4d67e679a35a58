// The order of the steps of one transfer, paged projects and the sending of one HEX file.
#include "flashutil/HexFile.h"
#include "flashutil/PageProject.h"
#include "flashutil/TransferEngine.h"

#include <charconv>
#include <thread>

namespace ladrin {

using namespace std::chrono_literals;

namespace {

std::string upperHex(unsigned v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string s(buf, r.ptr);
    for (auto& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool TransferEngine::sendHexFile(const std::string& path) {
    HexChecksum sum;
    const auto* lines = hexLines(path);
    if (!lines) return false;
    if (log_) log_->logText("\n" + path + "\n");
    view_.appendCommandText("\r\n");
    view_.setAction(baseName(path));
    for (const std::string& line : *lines) {
        for (char c : line) {
            if (stopped() || !writeByte(static_cast<unsigned char>(c))) return false;
        }
        std::string shown = line;
        if (!shown.empty() && shown.back() == '\n') {
            shown.pop_back();
            shown += "\r\n";
        }
        view_.appendCommandText(shown);
        sum.addLine(line);
        if (stopped()) return false;
    }
    pause(1ms);
    if (!sendChar(27)) return false;
    if (!expectText("ACK ", 80)) return false;
    // The unit's sum stands before "ACK "; whatever follows it is not a number of the unit.
    auto got = LeadingHexNumber(std::string_view(reply_).substr(0, reply_.find("ACK ")));
    if (got && *got == sum.sum()) return true;
    view_.message(kCaption, "Checksum error.\rExpected 0x" + upperHex(sum.sum()) + ", Got 0x" +
                                (got ? upperHex(*got) : std::string("?")));
    return false;
}

bool TransferEngine::prepareFiles() {
    files_.clear();
    if (job_.transferMode == 2 && IsPageProjectPath(job_.path)) {
        auto bytes = ReadFileBytes(job_.path);
        if (!bytes) {
            view_.message(kCaption, "File " + job_.path + " not found.");
            return false;
        }
        project_ = ParsePageProject(*bytes);
        plan_ = PlanPages(project_);
        // A page without a full path leaves the plan empty: it is reported once the unit is
        // identified, and the unit is sent 'Q'.
        for (const auto& [page, path] : plan_.pages)
            if (!hexLines(path)) return false;
        return true;
    }
    return hexLines(job_.path) != nullptr;
}

bool TransferEngine::pagedTransfer(bool newUnit) {
    if (plan_.relativePage) {
        view_.message("ERROR!", "Page " + std::to_string(*plan_.relativePage) +
                                    " file specification needs a full path!");
        leaveMonitor(true);
        return false;
    }
    for (const auto& [page, path] : plan_.pages) {
        if (!erasePage(page, newUnit, project_.legacy)) {
            quitStep();
            return false;
        }
    }
    for (const auto& [page, path] : plan_.pages) {
        if (!writePage(page, newUnit, project_.legacy, path)) {
            quitStep();
            return false;
        }
    }
    return true;
}

void TransferEngine::commonEnd() {
    mapIntercepts();
    sendEscExpectPrompt();
    view_.setStep("Reset Monitor");
    sendChar(' ');
    if (expectText(">", 80)) {
        leaveMonitor(true);
        view_.setStep("Done");
        done_ = true;
        pause(1000ms);
    }
}

void TransferEngine::osOrTestLoad() {
    const bool os = job_.transferMode == 0;
    if (job_.accessWord.empty()) {
        fail("No access word is set: OS and test files cannot be loaded.");
        return;
    }
    // The access word goes to the unit alone: never to the commands pane or the debug log.
    for (char c : job_.accessWord)
        if (!writeByte(static_cast<unsigned char>(c))) return;
    if (!writeByte('\r') || !expectText(">", 80)) return;
    sendChar(os ? 'O' : 'T');
    if (!expectText("RDY. ", 80)) return;
    view_.setStep(os ? "Loading OS file" : "Loading Test file");
    const bool loaded = sendHexFile(job_.path);
    if (loaded) {
        view_.setStep(os ? "Writing OS File to Flash" : "Writing Test File to Flash");
        view_.setAction("Write Command");
        sendChar('!');
        view_.setStep("Done");
        done_ = true;
    }
    // After a failed load on the command line the run is over: the end bytes go out unanswered.
    const bool waitForPrompts = loaded || !job_.silenceLimit;
    pause(25ms);
    if (waitForPrompts)
        sendEscExpectPrompt();
    else
        sendChar(27);
    sendChar('X');
    pause(25ms);
    bool atPrompt = false;
    if (waitForPrompts)
        atPrompt = sendEscExpectPrompt();
    else
        sendChar(27);
    leaveMonitor(atPrompt);
    // The technician ends this kind of load with Stop once the unit shows it has finished;
    // an unattended run has nobody to press it.
    while (!stopped() && !job_.silenceLimit)
        std::this_thread::sleep_for(20ms);
}

bool TransferEngine::runTransferSequence(const TransferJob& job) {
    job_ = job;
    done_ = false;
    unitFast_ = job.startFast;
    if (!prepareFiles()) return false;
    link_.purge();
    if (!connectUnit() || stopped()) {
        // No prompt: where the unit now stands is not known, so the next start tries its start speed.
        unitFast_ = false;
        return done_;
    }
    if (job_.transferMode == 2) {
        verifyPermissions();
        if (stopped()) return done_;
    }
    const bool newUnit = identifyUnit();
    if (stopped()) return done_;
    if (job_.transferMode == 2) {
        if (IsPageProjectPath(job_.path)) {
            if (!pagedTransfer(newUnit)) return done_;
        } else {
            if (!loadFileToRam(job_.path)) {
                quitStep();
                return done_;
            }
            view_.setStep("Writing to Flash");
            if (!writeRamToFlash()) return done_;
        }
        commonEnd();
    } else if (newUnit) {
        osOrTestLoad();
    } else {
        view_.message("Error!", "This Unit unable to update specified file type!");
        sendChar(' ');
        if (expectText(">", 80)) leaveMonitor(true);
    }
    return done_;
}

} // namespace ladrin
