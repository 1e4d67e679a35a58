// A fake controller unit speaking the monitor protocol of the flash transfer utility.
//
// FakeFlashUnitModel is the unit itself: bytes in, reply bytes out, with knobs for the answers.
// FakeFlashUnit puts a model on the master side of a pseudo-terminal; the utility opens the slave.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fakes {

struct FakeFlashUnitKnobs {
    char typeLetter = 'P'; // answer to 'z'; '\0' = an old unit (answers with the prompt)
    std::string permission = "74";
    char speedAnswer = 'f'; // answer to 'F': 'f' (switches to 115200), '>' or '\0' (silence)
    bool rightSum = true;   // the sum reported after the data
    bool bareAck = false;   // "ACK " with no sum before it
    std::string eraseReply = "E.OK>";
    // On the pseudo-terminal, the erase reply and the prompt that answers the CR after it each
    // come this much later than the unit is asked.
    std::chrono::milliseconds eraseReplyLate{0};
    std::chrono::milliseconds erasePromptLate{0};
    std::string errorCode; // "X 00" ... "X 04" sent in place of the answer at errorAt
    enum class At {
        Nowhere,
        Permission,
        LoadCommand,
        AfterData,
        WriteCommand,
        MapIntercepts
    } errorAt = At::Nowhere;
    std::string accessWord = "Wmarkotunes";
    bool echo = false;            // a two-wire RS-485 line: every byte comes back
    bool silent = false;          // never answers
    unsigned char silentFrom = 0; // goes silent once it receives this byte (0: never)
    // Once it receives this byte (0: never) and has sent noiseKeep more answer bytes, the unit
    // answers nothing any more but sends noiseByte every 20 ms.
    unsigned char noiseFrom = 0;
    std::size_t noiseKeep = 0;
    int noiseFromSkip = 0; // how many of those bytes pass before the one that starts the noise
    char noiseByte = '#';
    unsigned char closeFrom = 0; // hangs up the line once it receives this byte (0: never)
};

struct ReceivedByte {
    unsigned char byte;
    unsigned speed; // line speed the byte came at
};

class FakeFlashUnitModel {
  public:
    explicit FakeFlashUnitModel(FakeFlashUnitKnobs knobs = {});
    // One byte from the utility at a line speed; the bytes the unit sends back.
    std::string receive(unsigned char byte, unsigned speed);
    // How much later than at once the answer of the last receive goes out (zero: at once).
    std::chrono::milliseconds answerLate() const { return answerLate_; }

    FakeFlashUnitKnobs& knobs() { return knobs_; }
    const std::vector<ReceivedByte>& received() const { return received_; }
    std::string receivedText() const;
    // The data bytes of each completed load (between the load command and ESC).
    const std::vector<std::string>& loads() const { return loads_; }
    unsigned ownSpeed() const { return ownSpeed_; }
    std::vector<int> erasedPages() const { return erased_; }
    std::vector<int> writtenPages() const { return written_; }
    bool accessOpened() const { return accessOpened_; }
    int quits() const { return quits_; }
    // Sends noise now, hangs up now.
    bool noisy() const { return noisy_; }
    bool hangingUp() const { return hangUp_; }
    // When the unit went wrong: went silent, began its noise or hung up (a unit silent from the
    // start: the first byte it was sent). Nothing while it behaves.
    std::optional<std::chrono::steady_clock::time_point> wentWrong() const { return wentWrong_; }

  private:
    std::string understand(unsigned char byte);
    std::string command(unsigned char byte);
    std::string errorOr(FakeFlashUnitKnobs::At at, std::string normal);
    static std::uint16_t sumOf(const std::string& data);

    FakeFlashUnitKnobs knobs_;
    std::vector<ReceivedByte> received_;
    std::vector<std::string> loads_;
    std::vector<int> erased_, written_;
    enum class State { Prompt, Permission, PageLetter, PageDigits, Data } state_ = State::Prompt;
    std::string pending_;
    std::string data_;
    int selectedPage_ = -1;
    bool loadIsPage_ = false;
    bool accessOpened_ = false;
    unsigned ownSpeed_ = 9600;
    int quits_ = 0;
    bool noiseArmed_ = false;
    std::size_t noiseBudget_ = 0;
    bool noisy_ = false;
    bool hangUp_ = false;
    bool erasing_ = false; // an erase was answered and its closing CR has not come yet
    std::chrono::milliseconds answerLate_{0};
    std::optional<std::chrono::steady_clock::time_point> wentWrong_;
};

class FakeFlashUnit {
  public:
    explicit FakeFlashUnit(FakeFlashUnitKnobs knobs = {});
    ~FakeFlashUnit();
    FakeFlashUnit(const FakeFlashUnit&) = delete;
    FakeFlashUnit& operator=(const FakeFlashUnit&) = delete;

    const std::string& slavePath() const { return slave_; }
    int masterFd() const { return master_; }
    // Line speed of the slave as the master sees it.
    unsigned lineSpeed() const;
    // Sends bytes to the utility as if the unit had said them.
    void inject(const std::string& bytes);
    // Reads the model under the unit's lock.
    template <class F> auto withModel(F f) {
        std::lock_guard lock(mutex_);
        return f(model_);
    }
    // Stops answering and reading (bytes then pile up in the pty).
    void pauseReading(bool paused) { paused_ = paused; }
    // When the last late answer began to go out: nothing of it can have arrived before.
    std::optional<std::chrono::steady_clock::time_point> lateAnswerSent() {
        std::lock_guard lock(mutex_);
        return lateAnswerSent_;
    }

  private:
    void run();
    void sendBack(const std::string& bytes);
    void hangUp();
    std::atomic<int> master_{-1};
    int slaveKeeper_ = -1;
    std::string slave_;
    std::mutex mutex_;
    FakeFlashUnitModel model_;
    std::atomic<bool> running_{true};
    std::atomic<bool> paused_{false};
    std::optional<std::chrono::steady_clock::time_point> lateAnswerSent_;
    std::thread thread_;
};

} // namespace fakes
