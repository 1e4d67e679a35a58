// The one-string export through the library's C interface: the PATH request of the per-user
// win.ini and the Data Matrix request with its file, buffer and size answers and its errors.
#include "vazi/exports/Vazi_TVL.h"

#include "support/TempDir.h"
#include "vazi/emulator/MatrixOracle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Output form, output kind, format 13, level 1, rotation, option 0, fixed size 0 with two sizes,
// kit setting 01, module size, data.
std::string request(char form, char kind, const std::string& module, const std::string& data,
                    char rotation = '0') {
    return std::string(1, form) + kind + "131" + rotation + "0" + "0" + "0000" + "01" + module + data;
}

struct Answer {
    int32_t result;
    std::string text;
    std::vector<char> buffer;
};

Answer ask(char code, const std::string& text, const std::string& held, std::size_t size = 4096) {
    Answer a;
    a.buffer.assign(size, '\x5A');
    std::memcpy(a.buffer.data(), held.c_str(), held.size() + 1);
    a.result = TVL_GetOneString(code, text.c_str(), a.buffer.data());
    a.text = a.buffer.data();
    return a;
}

int32_t answerYes(const char*, const char*, int32_t, void*) {
    return 6;
}

int32_t answerNo(const char*, const char*, int32_t, void*) {
    return 7;
}

class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(OneStringExport, RequestErrorsAnswerInTheBuffer) {
    struct Case {
        const char* what;
        std::string text;
        std::string held;
        int32_t result;
        std::string buffer;
    };
    const Case cases[] = {
        {"15 characters", "111310000000001", "/tmp/x", 2100, "[2100,0,0]"},
        {"15 characters, empty buffer", "111310000000001", "", 2100, "[2100,0,0]"},
        {"output kind 5", request('1', '5', "03", "123456"), "/tmp/x", 1051, "[1051,0,2300]"},
        {"module 00 to a file", request('1', '1', "00", "123456"), "/nonexistent/out.bin", 2000,
         "[2000,1991,0]"},
        {"level 0 to a file", "1113000000000103123456", "/nonexistent/out.bin", 2000, "[2000,1990,0]"},
        {"older form to a file", "1100100000000103123456", "/nonexistent/out.bin", 2000, "[2000,1997,1]"},
        {"blank buffer asks the size", request('1', '1', "03", "1"), "    ", 124, "    "},
        {"path too long", request('1', '1', "03", "1"), "/" + std::string(1016, 'p'), 2000, "[2000,1051,0]"},
        {"module 00 into the buffer", request('1', '2', "00", "123456"), "4000", 2000, "[2000,2000,0]"},
    };
    for (const Case& c : cases) {
        const Answer a = ask(')', c.text, c.held);
        EXPECT_EQ(a.result, c.result) << c.what;
        EXPECT_EQ(a.text, c.buffer) << c.what;
    }
}

TEST(OneStringExport, SizeOnlyLeavesTheBufferAsItWas) {
    // Kind 1 and 3 with nothing usable in the buffer both ask for the size only.
    for (const std::string& held : {std::string(), std::string("-x")}) {
        const Answer a = ask(')', request('1', '1', "03", "123456"), held);
        EXPECT_EQ(a.result, 124);
        EXPECT_EQ(a.text, held);
    }
    EXPECT_EQ(ask(')', request('2', '3', "03", "123456"), "").result, 4 + 30 * 30);
    // A failed size request: only the result.
    const Answer failed = ask(')', request('1', '3', "00", "123456"), "");
    EXPECT_EQ(failed.result, 2000);
    EXPECT_EQ(failed.text, "");
}

TEST(OneStringExport, FileAnswerWritesTheRasterThatDmtxreadReads) {
    TempDir dir;
    const std::string path = (dir / "out.bin").string();
    writeFile(path, std::string(5000, 'x')); // replaced, not overwritten in place
    const Answer a = ask(')', request('1', '1', "04", "Lot 4711 / 2027-12-18"), path + "   ");
    EXPECT_EQ(a.text, "[File:" + path + "]");
    EXPECT_EQ(a.result, static_cast<int32_t>(a.text.size()));
    const std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 4u);
    const int h = static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
    const int w = static_cast<unsigned char>(bytes[2]) * 256 + static_cast<unsigned char>(bytes[3]);
    EXPECT_EQ(bytes.size(), 4u + static_cast<std::size_t>(h) * static_cast<std::size_t>((w + 7) / 8));
    EXPECT_EQ(ask(')', request('1', '1', "04", "Lot 4711 / 2027-12-18"), "").result,
              static_cast<int32_t>(bytes.size()));
    if (!matrixoracle::have("dmtxread")) GTEST_SKIP() << "dmtxread (package dmtx-utils) is not installed";
    const std::string pbm = (dir / "out.pbm").string();
    matrixoracle::writePbm(pbm, reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4, w, h, 40);
    EXPECT_EQ(matrixoracle::dmtxread(pbm), "Lot 4711 / 2027-12-18");
}

TEST(OneStringExport, BufferAnswerWritesBitsOrCharactersFromTheStart) {
    const Answer bits = ask(')', request('1', '2', "03", "123456"), "4000");
    ASSERT_EQ(bits.result, 124);
    EXPECT_EQ(std::vector<int>(bits.buffer.begin(), bits.buffer.begin() + 4),
              (std::vector<int>{0, 30, 0, 30}));
    EXPECT_EQ(bits.buffer[124], '\x5A') << "nothing past the symbol";
    const Answer chars = ask(')', request('2', '2', "01", "123456"), "4000");
    ASSERT_EQ(chars.result, 4 + 100);
    EXPECT_EQ(std::string(chars.buffer.begin() + 4, chars.buffer.begin() + 14), "1010101010");
    // A stated capacity below the symbol: the count is still the whole size, the buffer holds
    // only the lines that fit.
    const Answer small = ask(')', request('1', '2', "03", "123456"), "12");
    EXPECT_EQ(small.result, 124);
    EXPECT_EQ(small.buffer[12], '\x5A');
}

TEST(OneStringExport, UnusableFileFallsBackToThePrivateFolderOrAnswers1050) {
    TempDir dir;
    writeFile(dir / "plain", "a regular file");
    const std::string blocked = (dir / "plain" / "out.bin").string();
    const fs::path runtime = dir / "runtime";
    fs::create_directories(runtime / "brevik");
    fs::permissions(runtime / "brevik", fs::perms::owner_all, fs::perm_options::replace);
    EnvironmentVariable xdg("XDG_RUNTIME_DIR", runtime.string());
    TVL_SetUserInterfaceCallbacks(&answerYes, nullptr, nullptr);
    const std::string fallback = (runtime / "brevik" / "TempDM.bin").string();
    const Answer written = ask(')', request('1', '1', "02", "FALLBACK"), blocked);
    EXPECT_EQ(written.text, "[File:" + fallback + "]");
    EXPECT_EQ(readFile(fallback).size(),
              static_cast<std::size_t>(ask(')', request('1', '1', "02", "FALLBACK"), "").result));
    // A fallback that may not be written either: the user keeps the file that stands there.
    TVL_SetUserInterfaceCallbacks(&answerNo, nullptr, nullptr);
    const std::string before = readFile(fallback);
    const Answer refused = ask(')', request('1', '1', "02", "FALLBACK"), blocked);
    TVL_SetUserInterfaceCallbacks(nullptr, nullptr, nullptr);
    EXPECT_EQ(refused.result, 2000);
    EXPECT_EQ(refused.text, "[2000,1050,0]");
    EXPECT_EQ(readFile(fallback), before);
}

TEST(OneStringExport, PathRequestReadsTheUsersWinIniAndOtherCodesAnswerNothing) {
    TempDir dir;
    EnvironmentVariable config("XDG_CONFIG_HOME", dir.str());
    Answer a = ask('(', "", "old");
    EXPECT_EQ(a.result, 4);
    EXPECT_EQ(a.text, "PATH");
    writeFile(dir / "win.ini", "[Other]\r\nPATH=no\r\n[cs]\r\n path = /opt/cs/data \r\n");
    a = ask('(', "", "old");
    EXPECT_EQ(a.text, "/opt/cs/data");
    EXPECT_EQ(a.result, 12);
    writeFile(dir / "win.ini", "[CS]\r\nPATH=" + std::string(1500, 'v') + "\r\n");
    a = ask('(', "", "");
    EXPECT_EQ(a.result, VAZI_MAX_ONE_STRING - 1);
    EXPECT_EQ(a.buffer[VAZI_MAX_ONE_STRING], '\x5A');
    for (char code : {'x', '\0', '*'}) {
        const Answer other = ask(code, request('1', '2', "03", "123456"), "4000");
        EXPECT_EQ(other.result, 0);
        EXPECT_EQ(other.text, "");
    }
}

} // namespace
