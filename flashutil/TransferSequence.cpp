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
    auto lines = ReadTransferLines(path);
    if (!lines) {
        view_.message(kCaption, "File " + path + " not found.");
        return false;
    }
    if (log_) log_->logText("\n" + path + "\n");
    view_.appendCommandText("\r\n");
    view_.setAction(baseName(path));
    bool warned = false;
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
        if (!sum.addLine(line) && !warned) {
            warned = true;
            view_.appendCommandText("Warning: a record of " + baseName(path) +
                                    " has bad or missing data pairs; they are left out of the sum.\r\n");
        }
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

bool TransferEngine::pagedTransfer(bool newUnit) {
    auto project = ReadPageProject(job_.path);
    if (!project) {
        view_.message(kCaption, "File " + job_.path + " not found.");
        return false;
    }
    PagePlan plan = PlanPages(*project);
    if (plan.relativePage) {
        view_.message("ERROR!", "Page " + std::to_string(*plan.relativePage) +
                                    " file specification needs a full path!");
        sendChar('Q');
        return false;
    }
    for (const auto& [page, path] : plan.pages) {
        if (!erasePage(page, newUnit, project->legacy)) {
            quitStep();
            return false;
        }
    }
    for (const auto& [page, path] : plan.pages) {
        if (!writePage(page, newUnit, project->legacy, path)) {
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
        sendChar('Q');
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
    if (!fileFound(job_.path)) return;
    // The access word goes to the unit alone: never to the commands pane or the debug log.
    for (char c : job_.accessWord)
        if (!writeByte(static_cast<unsigned char>(c))) return;
    if (!writeByte('\r') || !expectText(">", 80)) return;
    sendChar(os ? 'O' : 'T');
    if (!expectText("RDY. ", 80)) return;
    view_.setStep(os ? "Loading OS file" : "Loading Test file");
    if (sendHexFile(job_.path)) {
        view_.setStep(os ? "Writing OS File to Flash" : "Writing Test File to Flash");
        view_.setAction("Write Command");
        sendChar('!');
        view_.setStep("Done");
        done_ = true;
    }
    pause(25ms);
    sendEscExpectPrompt();
    sendChar('X');
    pause(25ms);
    sendEscExpectPrompt();
    sendChar('Q');
    // The technician ends this kind of load with Stop once the unit shows it has finished;
    // an unattended run has nobody to press it.
    while (!stopped() && !job_.silenceLimit)
        std::this_thread::sleep_for(20ms);
}

bool TransferEngine::runTransferSequence(const TransferJob& job) {
    job_ = job;
    done_ = false;
    link_.purge();
    if (!connectUnit() || stopped()) return done_;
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
        if (expectText(">", 80)) sendChar('Q');
    }
    return done_;
}

} // namespace ladrin
