// Shared pieces of the flash utility tests: the unit model behind an in-memory link, a view that
// records what the transfer shows, and quick pauses.
#pragma once

#include "fakes/FakeFlashUnit.h"
#include "flashutil/TransferEngine.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace flashtest {

// The unit model answering at once: what it says is queued for takeByte.
class MemoryUnitLink : public ladrin::UnitLink {
  public:
    explicit MemoryUnitLink(fakes::FakeFlashUnitKnobs knobs = {}) : model(std::move(knobs)) {}

    ladrin::WriteResult writeByte(unsigned char byte) override {
        std::lock_guard lock(mutex_);
        if (failWrites) return ladrin::WriteResult::Failed;
        std::string reply = model.receive(byte, speed);
        if (model.knobs().echo) reply.erase(0, 1); // the real link drops the line's echo itself
        queue_.insert(queue_.end(), reply.begin(), reply.end());
        return ladrin::WriteResult::Written;
    }
    std::optional<unsigned char> takeByte(std::chrono::milliseconds wait) override {
        {
            std::lock_guard lock(mutex_);
            if (!queue_.empty()) {
                unsigned char b = static_cast<unsigned char>(queue_.front());
                queue_.pop_front();
                return b;
            }
        }
        std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(1)));
        return std::nullopt;
    }
    void purge() override {
        std::lock_guard lock(mutex_);
        queue_.clear();
        ++purges;
    }
    void goFast() override { speed = 115200; }
    void inject(const std::string& bytes) {
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), bytes.begin(), bytes.end());
    }

    fakes::FakeFlashUnitModel model;
    unsigned speed = 9600;
    int purges = 0;
    bool failWrites = false;

  private:
    std::mutex mutex_;
    std::deque<char> queue_;
};

struct Message {
    std::string caption;
    std::string text;
};

class RecordingView : public ladrin::TransferView {
  public:
    void setStep(const std::string& t) override {
        std::lock_guard g(mutex_);
        steps.push_back(t);
    }
    void setAction(const std::string& t) override {
        std::lock_guard g(mutex_);
        actions.push_back(t);
    }
    void setUnitType(const std::string& t) override {
        std::lock_guard g(mutex_);
        unitType = t;
    }
    void appendCommandChar(char c) override {
        std::lock_guard g(mutex_);
        commands.push_back(c);
    }
    void appendCommandText(const std::string& t) override {
        std::lock_guard g(mutex_);
        commands += t;
    }
    void appendResponse(const std::string& b) override {
        std::lock_guard g(mutex_);
        responses += b;
    }
    void message(const std::string& caption, const std::string& text) override {
        std::lock_guard g(mutex_);
        messages.push_back({caption, text});
    }
    // What the receive thread showed so far (it may still be writing).
    std::string responseText() {
        std::lock_guard g(mutex_);
        return responses;
    }
    void reset() {
        std::lock_guard g(mutex_);
        steps.clear();
        actions.clear();
        unitType.clear();
        commands.clear();
        responses.clear();
        messages.clear();
    }
    std::string allShown() const {
        std::string s = commands + responses + unitType;
        for (const auto& t : steps)
            s += t;
        for (const auto& t : actions)
            s += t;
        for (const auto& m : messages)
            s += m.text;
        return s;
    }
    bool stepSeen(const std::string& t) const {
        for (const auto& s : steps)
            if (s == t) return true;
        return false;
    }

    std::vector<std::string> steps, actions;
    std::string unitType, commands, responses;
    std::vector<Message> messages;

  private:
    std::mutex mutex_;
};

// A small real program as objcopy writes it in Intel HEX (CR LF line ends); empty when the
// compiler or objcopy is missing.
inline std::string objcopyHex(const std::filesystem::path& dir) {
    const auto src = dir / "sample.c";
    std::ofstream(src) << "int entry(void) { volatile int x = 0; for (int i = 0; i < 300; ++i) x += i * 3; "
                          "return x; }\nconst char tag[] = \"controller sample\";\n";
    const std::string exe = (dir / "sample").string();
    const std::string hex = (dir / "sample.hex").string();
    std::string cmd = "cc -Os -nostdlib -static -Wl,-e,entry -o '" + exe + "' '" + src.string() +
                      "' && objcopy -O ihex '" + exe + "' '" + hex + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    return hex;
}

inline std::string withoutCr(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out.push_back(s[i]);
    return out;
}

// One Intel HEX record with its right checksum, LF-ended.
inline std::string hexRecord(unsigned type, unsigned address, const std::vector<unsigned>& data) {
    static const char* d = "0123456789ABCDEF";
    std::string r = ":";
    unsigned sum = 0;
    auto put = [&](unsigned b) {
        r += d[(b >> 4) & 15];
        r += d[b & 15];
        sum += b;
    };
    put(static_cast<unsigned>(data.size()));
    put((address >> 8) & 0xFF);
    put(address & 0xFF);
    put(type);
    for (unsigned b : data)
        put(b & 0xFF);
    put((0x100 - (sum & 0xFF)) & 0xFF);
    return r + "\n";
}

// Fixed waits of the sequence pass at once in tests driven by the in-memory unit.
inline void noPause(std::chrono::milliseconds) {}

} // namespace flashtest
