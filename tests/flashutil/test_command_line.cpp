// The utility's command line: every row of its argument table.
#include "flashutil/CommandLine.h"

#include <gtest/gtest.h>

using namespace ladrin;

namespace {

// The settings a command line leads to. The defaults describe a run whose arguments are accepted
// but change nothing, so a table row states just its differences.
struct Outcome {
    std::string port = "COM1:";
    std::string file = "/stored/file.hex";
    bool rs485 = false;
    bool fast = true;
    bool commandLine = true;
    bool isp = false;
    int mode = kModeUserFile;
    bool debug = false;
    std::string badLetters;
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    Outcome want;
};

// Starts from a stored port and file, so a row can tell a value left alone from one that was
// overwritten, and collects the letter of each bad option through the callback.
Outcome run(const std::vector<std::string>& args) {
    LadrinSettings s;
    s.portName = "COM1:";
    s.transferFile = "/stored/file.hex";
    Outcome o;
    ApplyCommandLine(args, s, [&](char c) { o.badLetters.push_back(c); });
    o.port = s.portName;
    o.file = s.transferFile;
    o.rs485 = s.rs485;
    o.fast = s.fastAllowed;
    o.commandLine = s.commandLineMode;
    o.isp = s.ispMode;
    o.mode = s.transferMode;
    o.debug = s.debugLog;
    return o;
}

Outcome with(std::function<void(Outcome&)> f) {
    Outcome o;
    f(o);
    return o;
}

} // namespace

// Arguments are handled from left to right: /n+ then /n- leaves rs485 false, /B then /B+ leaves
// fast true. A bare name ends the parsing, which is why the /pCOM3: behind app.hex leaves the port
// at COM1:.
TEST(CommandLine, EveryArgumentOfTheTable) {
    const Case cases[] = {
        {"no arguments: interactive", {}, with([](Outcome& o) { o.commandLine = false; })},
        {"port and quoted path with a blank",
         {"/p", "/dev/ttyUSB0", "/f", "/home/t/my file.hex"},
         with([](Outcome& o) { o.port = "/dev/ttyUSB0", o.file = "/home/t/my file.hex"; })},
        {"values glued on", {"/pCOM2:", "/f/a/b.hex"}, with([](Outcome& o) {
             o.port = "COM2:", o.file = "/a/b.hex";
         })},
        {"bare name ends the line", {"app.hex", "/pCOM3:"}, with([](Outcome& o) { o.file = "app.hex"; })},
        {"/D with a port: interactive with the log", {"/D", "/pCOM3:"}, with([](Outcome& o) {
             // The capital D turns the log on and makes the run interactive even though a port
             // follows; the small d changes neither.
             o.debug = true, o.commandLine = false, o.port = "COM3:";
         })},
        {"/d accepted", {"/d"}, Outcome{}},
        {"/x bad", {"/x"}, with([](Outcome& o) { o.commandLine = false, o.badLetters = "x"; })},
        {"/Bq names B", {"/Bq"}, with([](Outcome& o) { o.commandLine = false, o.badLetters = "B"; })},
        {"/n? names n", {"/n?"}, with([](Outcome& o) { o.commandLine = false, o.badLetters = "n"; })},
        {"parsing goes on after a bad option", {"/x", "/n"}, with([](Outcome& o) {
             // The good /n still takes effect, but it does not bring command-line mode back after
             // the bad option.
             o.commandLine = false, o.badLetters = "x", o.rs485 = true;
         })},
        {"isp is a file name", {"isp"}, with([](Outcome& o) { o.file = "isp"; })},
        {"ISP", {"ISP"}, with([](Outcome& o) { o.isp = true, o.mode = kModeOsFile, o.commandLine = false; })},
        {"/n and /n+", {"/n"}, with([](Outcome& o) { o.rs485 = true; })},
        {"/n+", {"/n+"}, with([](Outcome& o) { o.rs485 = true; })},
        {"/n-", {"/n+", "/n-"}, Outcome{}},
        {"/B", {"/B"}, with([](Outcome& o) { o.fast = false; })},
        {"/B-", {"/B-"}, with([](Outcome& o) { o.fast = false; })},
        {"/B+", {"/B", "/B+"}, Outcome{}},
        {"letters are case-sensitive", {"/P", "COM4:"}, with([](Outcome& o) {
             // The unknown /P takes no value, so COM4: is read next as a bare file name and the
             // port stays as stored.
             o.commandLine = false, o.badLetters = "P", o.file = "COM4:";
         })},
        {"/p last leaves the port", {"/p"}, Outcome{}},
        {"/f last leaves the file", {"/f"}, Outcome{}},
    };
    // The row's name is printed with a failed check, since all rows share these lines.
    for (const auto& c : cases) {
        Outcome got = run(c.args);
        EXPECT_EQ(got.port, c.want.port) << c.name;
        EXPECT_EQ(got.file, c.want.file) << c.name;
        EXPECT_EQ(got.rs485, c.want.rs485) << c.name;
        EXPECT_EQ(got.fast, c.want.fast) << c.name;
        EXPECT_EQ(got.commandLine, c.want.commandLine) << c.name;
        EXPECT_EQ(got.isp, c.want.isp) << c.name;
        EXPECT_EQ(got.mode, c.want.mode) << c.name;
        EXPECT_EQ(got.debug, c.want.debug) << c.name;
        EXPECT_EQ(got.badLetters, c.want.badLetters) << c.name;
    }
}

TEST(CommandLine, TwentyArgumentsAtMost) {
    // The first entry is the program's name and is not counted: 22 entries in all, 21 of them
    // arguments, of which 20 come back.
    std::vector<std::string> storage = {"Ladrin"};
    for (int i = 0; i < 20; ++i)
        storage.push_back("/d");
    storage.push_back("/x"); // the 21st
    std::vector<const char*> argv;
    for (const auto& s : storage)
        argv.push_back(s.c_str());
    auto args = SplitCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(args.size(), 20u);
    // Parsed as well as counted: had /x slipped in, it would end command-line mode and report its
    // letter.
    Outcome o = run(args);
    EXPECT_TRUE(o.commandLine) << "the 21st argument is ignored, so it is no bad option";
    EXPECT_EQ(o.badLetters, "");
}
