// Helpers of the emulator tests: a freshly mounted file system and whole-file writes and reads.
#pragma once

#include "vazi/emulator/fs/Devices.h"
#include "vazi/emulator/fs/FlashFs.h"

#include <gtest/gtest.h>

#include <string>

namespace emutest {

namespace fs = vazi::emu::fs;

// Writes a whole file on the current device; the handle's error, 0 when written and closed.
inline int writeWhole(const std::string& name, std::uint8_t type, const std::string& bytes) {
    int err = 0;
    const int h = fs::FsOpen(name, 1, type, err);
    if (h < 0) return err;
    fs::FsWrite(h, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                static_cast<std::int64_t>(bytes.size()), err);
    if (err) return err;
    fs::FsClose(h, err);
    return err;
}

// Reads a whole file of the current device; empty when it cannot be opened.
inline std::string readWhole(const std::string& name, std::uint8_t type = 0) {
    int err = 0;
    const int h = fs::FsOpen(name, 0, type, err);
    if (h < 0) return {};
    const std::int32_t size = fs::FsSize(h, err);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const auto got = fs::FsRead(h, reinterpret_cast<std::uint8_t*>(bytes.data()), size, err);
    fs::FsClose(h, err);
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

// A pattern of n bytes that differs from file to file.
inline std::string filler(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed) * 31) & 0xFF);
    return s;
}

// A freshly mounted RAM disk (current) and read-only device, with no handle open.
class MountedFs : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::FsHandlesReset();
        fs::MountRamDisk();
    }
    void TearDown() override {
        fs::FsHandlesReset();
        fs::MountRamDisk();
        fs::RamDiskFree();
    }
};

} // namespace emutest
