// Two threads read a profile file while a third writes it (as Ladrin's transfer thread reads
// its settings while its window writes them). Also built alone under ThreadSanitizer.
#include "platform/Profile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

TEST(ProfileThreads, ReadersOnlySeeValuesThatWereInTheFile) {
    TempDir dir;
    const std::string file = (dir / "settings.ini").string();
    writeFile(file, "[Link]\r\nPort=1\r\nCounter=0\r\nName=fixed\r\n");
    std::atomic<bool> stop{false};
    std::atomic<long long> lastWritten{0};

    // Values only grow and every write replaces the whole file at once, so a reader must never
    // see one that goes back, one not written yet, or a missing key.
    struct ReaderResult {
        long long reads = 0, wrong = 0;
    };
    std::vector<ReaderResult> results(2);
    auto reader = [&](ReaderResult& r) {
        long long previous = 0;
        while (!stop.load()) {
            const long long v = profile::readInt(file, "Link", "Counter", -1);
            // The write under way when the value was read may not be counted yet.
            const long long ceiling = lastWritten.load() + 1;
            if (v < previous || v > ceiling || profile::readString(file, "LINK", "name", "") != "fixed")
                ++r.wrong;
            previous = v;
            ++r.reads;
        }
    };
    std::vector<std::thread> readers;
    for (auto& r : results)
        readers.emplace_back(reader, std::ref(r));

    long long written = 0;
    bool allWritten = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        allWritten = profile::writeString(file, "Link", "Counter", std::to_string(written + 1)) && allWritten;
        lastWritten.store(++written);
    }
    stop.store(true);
    for (auto& t : readers)
        t.join();

    EXPECT_TRUE(allWritten);
    EXPECT_GT(written, 10);
    for (const auto& r : results) {
        EXPECT_GT(r.reads, 10);
        EXPECT_EQ(r.wrong, 0);
    }
    EXPECT_EQ(profile::readInt(file, "Link", "Counter", -1), written);
}

} // namespace
