// The conversation with the controller unit: connect, permission check, identification, speed
// switch, loads, flash writes, paged projects and the end steps, over any UnitLink.
#pragma once

#include "flashutil/DebugLog.h"
#include "flashutil/PageProject.h"
#include "flashutil/TransferView.h"
#include "flashutil/UnitLink.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ladrin {

struct TransferJob {
    std::string path;
    int transferMode = 2;
    bool fastAllowed = true;
    std::string accessWord;
    // Command-line mode: a wait whose reply has not come this long after it began ends the
    // transfer, whatever else the unit sends meanwhile.
    std::optional<std::chrono::milliseconds> silenceLimit;
    // The line is already at 115200 when the sequence starts (the unit was left there).
    bool startFast = false;
};

inline constexpr const char* kCaption = "Ladrin";

class TransferEngine {
  public:
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    // stop: the stop request shared with the dialog; log may be null (no debug log).
    TransferEngine(UnitLink& link, TransferView& view, std::atomic<bool>& stop, DebugLog* log,
                   Sleep sleep = Sleep());

    // The whole sequence; true when it reached "Done".
    bool runTransferSequence(const TransferJob& job);

    // The steps, each true on success (exposed for tests).
    bool expectText(std::string_view text, std::size_t count);
    bool sendEscExpectPrompt();
    bool connectUnit();
    void verifyPermissions();
    bool identifyUnit(); // true: new unit
    bool loadFileToRam(const std::string& path);
    bool writeRamToFlash();
    void mapIntercepts();
    bool erasePage(int page, bool newUnit, bool legacy);
    bool writePage(int page, bool newUnit, bool legacy, const std::string& path);
    bool sendHexFile(const std::string& path);
    const std::string& replyBuffer() const { return reply_; }
    // The unit was last heard at 115200 and has not left its monitor since.
    bool unitLeftFast() const { return unitFast_; }

  private:
    bool stopped() const { return stop_.load(); }
    void fail(const std::string& text); // a message that ends the transfer
    std::optional<std::string> errorReplyIn(const std::string& heard) const;
    bool sendChar(unsigned char c);
    bool sendString(std::string_view s);
    bool writeByte(unsigned char c);
    std::optional<unsigned char> take(std::chrono::milliseconds wait);
    // Every wait for the unit keeps its own start, so that how a wait ended (its reply, its count,
    // its polls) never shortens the next one.
    using WaitStart = std::chrono::steady_clock::time_point;
    static WaitStart startWait() { return std::chrono::steady_clock::now(); }
    bool waitOver(WaitStart since);
    bool waitForByte(unsigned char wanted, std::chrono::milliseconds poll);
    void pause(std::chrono::milliseconds d);
    bool selectPage(int page, bool newUnit, bool legacy);
    void quitStep();
    bool prepareFiles();
    const std::vector<std::string>* hexLines(const std::string& path);
    void leaveMonitor(bool atPrompt);
    bool pagedTransfer(bool newUnit);
    void commonEnd();
    void osOrTestLoad();

    UnitLink& link_;
    TransferView& view_;
    std::atomic<bool>& stop_;
    DebugLog* log_;
    Sleep sleep_;
    TransferJob job_;
    std::string reply_;
    bool done_ = false;
    bool unitFast_ = false;
    // Every file of the transfer, read and checked before the first byte goes to the unit.
    std::map<std::string, std::vector<std::string>> files_;
    PageProject project_;
    PagePlan plan_;
};

} // namespace ladrin
