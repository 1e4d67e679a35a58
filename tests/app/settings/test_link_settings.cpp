// Link settings: defaults, store layout, corrections on load, link texts and line-setting codes.
#include "app/core/ErrorMng.h"
#include "app/core/TcpSocketControl.h"
#include "app/settings/ClassComm.h"
#include "app/settings/ClassGeneralComm.h"
#include "app/settings/ClassTcpIp.h"
#include "app/settings/test_settings_model_env.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Checks the settings of the serial and TCP/IP links: defaults, stored keys, corrections on load,
// and conversions between setting codes, display texts and device control bits. Put plants raw
// text in the store, so that a load can meet values such as out-of-range numbers or words.
// ClassComm holds one serial and one TCP/IP endpoint, and its GlobTypeCommunication (1001 serial,
// 1000 TCP/IP) picks the one it displays; ClassGeneralComm holds the line settings. Tests that use
// the store, the language texts or the user messages construct SettingsTestEnv first.
void Put(const std::string& section, const std::string& key, const std::string& value) {
    settingsio::WriteText(section, key, value);
}

TEST(LinkSettings, DefaultsOfAFreshLink) {
    SettingsTestEnv env;
    ClassComm comm;
    comm.SetDefaultValues();
    EXPECT_EQ(comm.GlobTypeCommunication, 1001);
    EXPECT_EQ(comm.cCommSerialPort.NumPort, 2);
    EXPECT_EQ(comm.cCommSerialPort.Speed, 115200);
    EXPECT_EQ(comm.cCommTcpIpPort.NumPortClient, 9100);
    EXPECT_EQ(comm.cCommTcpIpPort.Adress, "10.11.12.13");
    EXPECT_EQ(comm.cCommTcpIpPort.Name, "9100:10.11.12.13");
    EXPECT_EQ(comm.StringToDisplay(), "COM2:");
    comm.GlobTypeCommunication = 1000;
    EXPECT_EQ(comm.StringToDisplay(), "9100:10.11.12.13");
    comm.GlobTypeCommunication = 77;
    EXPECT_EQ(comm.StringToDisplay(), "");

    ClassGeneralComm general;
    general.SetDefaultValues();
    EXPECT_EQ(general.DataBits, 8);
    // 1001 is a flow-control code here, shown as DSR, and is unrelated to the link type 1001 that
    // stands for the serial port.
    EXPECT_EQ(general.DataControl, 1001);
    EXPECT_EQ(general.Parity, 1007);
    EXPECT_EQ(general.StopBit, 1010);
    EXPECT_EQ(general.iTimeOutInSeconds, 8);
}

TEST(LinkSettings, SaveWritesTheKeysInOrderAndLoadReadsThemBack) {
    SettingsTestEnv env;
    ClassComm comm;
    comm.SetDefaultValues();
    comm.GlobTypeCommunication = 1000;
    comm.cCommSerialPort.NumPort = 7;
    comm.cCommSerialPort.Speed = 9600;
    comm.cCommTcpIpPort.SetValues(4001, "127.0.0.1");
    comm.SaveValues("CPrnNetwork03");

    EXPECT_EQ(
        env.store().keys("CPrnNetwork03"),
        (std::vector<std::string>{"ClassSerialNumPort", "ClassSerialSpeed", "ClassTcpIpAdress",
                                  "ClassTcpIpNumPortClient", "ClassTcpIpName", "GlobTypeCommunication"}));
    EXPECT_EQ(env.store().read("CPrnNetwork03", "ClassTcpIpName"), "4001:127.0.0.1");

    ClassComm back;
    // These defaults differ from the saved values compared below, so a field that was not loaded
    // would show up, such as port 2 instead of 7.
    back.SetDefaultValues();
    EXPECT_TRUE(back.LoadValues("CPrnNetwork03"));
    EXPECT_EQ(back.GlobTypeCommunication, 1000);
    EXPECT_EQ(back.cCommSerialPort.NumPort, 7);
    EXPECT_EQ(back.cCommSerialPort.Speed, 9600);
    EXPECT_EQ(back.cCommTcpIpPort.NumPortClient, 4001);
    EXPECT_EQ(back.cCommTcpIpPort.Adress, "127.0.0.1");
    EXPECT_EQ(back.StringToDisplay(), "4001:127.0.0.1");

    ClassGeneralComm general;
    general.SetDefaultValues();
    general.DataBits = 7;
    general.DataControl = 1003;
    general.Parity = 1005;
    general.StopBit = 1012;
    general.iTimeOutInSeconds = 30;
    general.SaveValues("");
    EXPECT_EQ(env.store().keys("ClassGeneralComm"),
              (std::vector<std::string>{"ClassGeneralCommDataControl", "ClassGeneralCommDataBits",
                                        "ClassGeneralCommParity", "ClassGeneralCommStopBit",
                                        "ClassGeneralCommSeconds"}));
    ClassGeneralComm generalBack;
    EXPECT_TRUE(generalBack.LoadValues(""));
    EXPECT_EQ(generalBack.DataBits, 7);
    EXPECT_EQ(generalBack.DataControl, 1003);
    EXPECT_EQ(generalBack.Parity, 1005);
    EXPECT_EQ(generalBack.StopBit, 1012);
    EXPECT_EQ(generalBack.iTimeOutInSeconds, 30);
    EXPECT_TRUE(settingsio::TakeFailures().empty());
}

TEST(LinkSettings, AnEndpointThatIsNotStoredKeepsItsDefaults) {
    SettingsTestEnv env;
    // No serial keys: not stored, but the link type is still read.
    Put("P1", "GlobTypeCommunication", "1000");
    Put("P1", "ClassTcpIpAdress", "127.0.0.9");
    ClassComm comm;
    comm.SetDefaultValues();
    // False says that an endpoint was missing, not that nothing was loaded: the link type 1000 has
    // been taken over all the same.
    EXPECT_FALSE(comm.LoadValues("P1"));
    EXPECT_EQ(comm.GlobTypeCommunication, 1000);
    EXPECT_EQ(comm.cCommSerialPort.NumPort, 2);
    // The address key is in the store, yet without the serial keys and the TCP/IP port the default
    // address stays.
    EXPECT_EQ(comm.cCommTcpIpPort.Adress, "10.11.12.13");

    // Serial keys without the TCP/IP endpoint.
    Put("P2", "ClassSerialNumPort", "5");
    ClassComm second;
    second.SetDefaultValues();
    EXPECT_FALSE(second.LoadValues("P2"));
    EXPECT_EQ(second.cCommSerialPort.NumPort, 5);
    EXPECT_EQ(second.cCommTcpIpPort.NumPortClient, 9100);
    EXPECT_EQ(second.cCommTcpIpPort.Adress, "10.11.12.13");
    EXPECT_EQ(second.GlobTypeCommunication, 1001);

    ClassGeneralComm general;
    EXPECT_FALSE(general.LoadValues("NoSuchSection"));
    EXPECT_EQ(general.DataControl, 1001);
}

TEST(LinkSettings, StoredValuesOutOfRangeAreCorrectedOnLoad) {
    SettingsTestEnv env;
    struct Case {
        std::string port, speed;
        int16_t wantPort;
        int32_t wantSpeed;
    };
    // Values out of range go to a fixed replacement, not to the nearest limit: port 150 becomes 1
    // although 99 is accepted, and -3 becomes 1 as well. Speed 14400 becomes 115200 while the
    // higher 921600 is kept, so the check is not a simple upper limit.
    const std::vector<Case> cases = {
        {"0", "9600", 1, 9600},      {"150", "9600", 1, 9600}, {"99", "14400", 99, 115200},
        {"-3", "921600", 1, 921600}, {"12", "4800", 12, 4800},
    };
    for (const auto& c : cases) {
        Put("S", "ClassSerialNumPort", c.port);
        Put("S", "ClassSerialSpeed", c.speed);
        ClassSerialHigh serial;
        EXPECT_TRUE(serial.LoadValues("S")) << c.port;
        EXPECT_EQ(serial.NumPort, c.wantPort) << c.port;
        EXPECT_EQ(serial.Speed, c.wantSpeed) << c.speed;
    }

    struct GeneralCase {
        std::string control, bits, parity, stop, seconds;
        int32_t wantControl, wantBits, wantParity, wantStop;
        int16_t wantSeconds;
    };
    // The four codes have their own replacements: flow control 2000 becomes 1002 (not the 1001 of
    // a fresh link), data bits 9 and 3 become 8, parity 999 becomes 1007 and stop bits 1013 become
    // 1010. The seconds are taken over as stored, even 0 and -5.
    const std::vector<GeneralCase> general = {
        {"2000", "9", "1007", "1010", "0", 1002, 8, 1007, 1010, 0},
        {"1007", "4", "999", "1011", "8", 1007, 4, 1007, 1011, 8},
        {"1004", "3", "1009", "1013", "-5", 1004, 8, 1009, 1010, -5},
    };
    for (const auto& c : general) {
        Put("G", "ClassGeneralCommDataControl", c.control);
        Put("G", "ClassGeneralCommDataBits", c.bits);
        Put("G", "ClassGeneralCommParity", c.parity);
        Put("G", "ClassGeneralCommStopBit", c.stop);
        Put("G", "ClassGeneralCommSeconds", c.seconds);
        ClassGeneralComm g;
        EXPECT_TRUE(g.LoadValues("G"));
        EXPECT_EQ(g.DataControl, c.wantControl) << c.control;
        EXPECT_EQ(g.DataBits, c.wantBits) << c.bits;
        EXPECT_EQ(g.Parity, c.wantParity) << c.parity;
        EXPECT_EQ(g.StopBit, c.wantStop) << c.stop;
        EXPECT_EQ(g.iTimeOutInSeconds, c.wantSeconds) << c.seconds;
    }
}

TEST(LinkSettings, OneCorruptValueKeepsItsDefaultAndTheRestStillLoads) {
    SettingsTestEnv env;
    Put("P", "ClassSerialNumPort", "4");
    Put("P", "ClassSerialSpeed", "fast");
    Put("P", "ClassTcpIpAdress", "127.0.0.1");
    Put("P", "ClassTcpIpNumPortClient", "port");
    Put("P", "ClassTcpIpName", "x");
    Put("P", "GlobTypeCommunication", "1000");
    ClassComm comm;
    comm.SetDefaultValues();
    // Corrupt keys still mark an endpoint as stored, so the result is true, unlike the load with
    // missing keys; the problems are reported through TakeFailures instead.
    EXPECT_TRUE(comm.LoadValues("P"));
    EXPECT_EQ(comm.cCommSerialPort.NumPort, 4);
    EXPECT_EQ(comm.cCommSerialPort.Speed, 115200);
    EXPECT_EQ(comm.cCommTcpIpPort.Adress, "127.0.0.1");
    EXPECT_EQ(comm.cCommTcpIpPort.NumPortClient, 9100);
    EXPECT_EQ(comm.GlobTypeCommunication, 1000);
    // The text is built from the port and address in memory; the stored name x plays no part.
    EXPECT_EQ(comm.StringToDisplay(), "9100:127.0.0.1");
    const auto failures = settingsio::TakeFailures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("P/ClassSerialSpeed"), std::string::npos);
    EXPECT_NE(failures[1].find("P/ClassTcpIpNumPortClient"), std::string::npos);
}

TEST(LinkSettings, AffectConnectionTakesTheLinkFromItsText) {
    SettingsTestEnv env;
    struct Case {
        std::string text;
        int32_t type;
        int16_t port;
        int32_t tcpPort;
        std::string address;
    };
    // COM in capitals is followed by the serial port number, with or without a closing colon; a
    // text of the form port:address sets type 1000 and the TCP/IP fields. The endpoint not named
    // keeps its defaults, as do both for the empty text.
    const std::vector<Case> cases = {
        {"COM12", 1001, 12, 9100, "10.11.12.13"},
        {"COM7:", 1001, 7, 9100, "10.11.12.13"},
        {"com3", 1001, 2, 9100, "10.11.12.13"}, // number only after COM in capitals
        {"9100:192.168.1.20", 1000, 2, 9100, "192.168.1.20"},
        {"4001:127.0.0.1", 1000, 2, 4001, "127.0.0.1"},
        {"", 1001, 2, 9100, "10.11.12.13"},
    };
    for (const auto& c : cases) {
        ClassComm comm;
        comm.SetDefaultValues();
        comm.AffectConnection(c.text);
        EXPECT_EQ(comm.GlobTypeCommunication, c.type) << c.text;
        EXPECT_EQ(comm.cCommSerialPort.NumPort, c.port) << c.text;
        EXPECT_EQ(comm.cCommTcpIpPort.NumPortClient, c.tcpPort) << c.text;
        EXPECT_EQ(comm.cCommTcpIpPort.Adress, c.address) << c.text;
        // Serial texts are left out because they need not come back as typed: StringToDisplay
        // closes with a colon, so COM12 would return as COM12:.
        if (c.type == 1000) {
            EXPECT_EQ(comm.StringToDisplay(), c.text);
        }
    }
}

TEST(LinkSettings, AddressDialogFieldsParseAndBuild) {
    ClassTcpIp tcp;
    tcp.SetDefaultValues();
    tcp.Extract_Port_Ad1Ad2Ad3Ad4("0:1.2.3.4"); // port 0 stops the parse
    EXPECT_EQ(tcp.NumPortClient, 9100);
    EXPECT_EQ(tcp.AdressA, 10);
    EXPECT_EQ(tcp.AdressD, 13);

    tcp.Extract_Port_Ad1Ad2Ad3Ad4("9100:192.168.0.5");
    EXPECT_EQ(tcp.AdressA, 192);
    EXPECT_EQ(tcp.AdressB, 168);
    EXPECT_EQ(tcp.AdressC, 0);
    EXPECT_EQ(tcp.AdressD, 5);
    EXPECT_EQ(tcp.Adress, "10.11.12.13"); // the address text is not changed by the parse

    ClassTcpIp partial;
    partial.SetDefaultValues();
    // A text cut short is taken as far as it goes: the port and the first part are set, but the 2
    // has no dot after it and B keeps 11, C keeps 12.
    partial.Extract_Port_Ad1Ad2Ad3Ad4("8000:1.2");
    EXPECT_EQ(partial.NumPortClient, 8000);
    EXPECT_EQ(partial.AdressA, 1);
    EXPECT_EQ(partial.AdressB, 11);
    EXPECT_EQ(partial.AdressC, 12);

    ClassTcpIp set;
    set.Set_Port_Ad1_Ad2_Ad3_Ad4("9100", "192", "168", "0", "5");
    EXPECT_EQ(set.Adress, "192.168.0.5");
    EXPECT_EQ(set.Build_FullPort_Adress(), "9100:192.168.0.5");
    // Input is read leniently and rounded, not refused: 9100.5 gives 9100, 2.5 gives 2, 3.5 gives
    // 4, the blank before 7 is skipped and 1x is read up to the x.
    set.Set_Port_Ad1_Ad2_Ad3_Ad4("9100.5", "2.5", "3.5", " 7", "1x");
    EXPECT_EQ(set.NumPortClient, 9100); // halves go to the even neighbour
    EXPECT_EQ(set.Adress, "2.4.7.1");

    ClassTcpIp values;
    // SetValues keeps the address text, the name and the numeric parts in step, whereas the parse
    // above left the text alone.
    values.SetValues(4001, "127.0.0.1");
    EXPECT_EQ(values.Name, "4001:127.0.0.1");
    EXPECT_EQ(values.AdressA, 127);
    EXPECT_EQ(values.AdressD, 1);
    EXPECT_EQ(ClassTcpIp::StringTitle(), "TcpIp");

    ClassTcpIp copy;
    values.CopyAllData(copy);
    EXPECT_EQ(copy.Name, values.Name);
    EXPECT_EQ(copy.AdressD, 1);
}

TEST(LinkSettings, LineSettingCodesHaveTheirTextsAndWalkers) {
    SettingsTestEnv env;
    EXPECT_EQ(ClassGeneralComm::StringToDisplay(1011), "1,5");
    EXPECT_EQ(ClassGeneralComm::StringToDisplay(1234), "1234");
    EXPECT_EQ(ClassGeneralComm::StringToDisplay(1001), "DSR");
    // Two codes share one text, so this text can be turned back into a code only when the setting
    // it belongs to is known; the mapping methods therefore work per setting.
    EXPECT_EQ(ClassGeneralComm::StringToDisplay(1004), ClassGeneralComm::StringToDisplay(1007));

    ClassGeneralComm g;
    g.SetDefaultValues();
    g.GetParityFromStringToDisplay("Odd");
    EXPECT_EQ(g.Parity, 1006);
    g.GetParityFromStringToDisplay("nonsense");
    EXPECT_EQ(g.Parity, 1006);
    g.GetDataControlFromStringToDisplay("Xon/Xoff");
    EXPECT_EQ(g.DataControl, 1003);
    g.GetStopBitFromStringToDisplay("1,5");
    EXPECT_EQ(g.StopBit, 1011);

    // The walkers keep their position in the caller's int16_t: start at 1, pass the same variable
    // again for each next code, and stop when -1 is returned. The variable itself is -1 by then,
    // so a new walk needs a fresh 1.
    const auto walk = [](int32_t (*next)(int16_t&)) {
        std::vector<int32_t> out;
        int16_t i = 1;
        for (int32_t v = next(i); v != -1; v = next(i))
            out.push_back(v);
        EXPECT_EQ(i, -1);
        return out;
    };
    EXPECT_EQ(walk(&ClassGeneralComm::GetDataControlOneByOne),
              (std::vector<int32_t>{1002, 1003, 1004, 1001}));
    EXPECT_EQ(walk(&ClassGeneralComm::GetDataBitsOneByOne), (std::vector<int32_t>{4, 5, 6, 7, 8}));
    EXPECT_EQ(walk(&ClassGeneralComm::GetParityOneByOne),
              (std::vector<int32_t>{1005, 1006, 1007, 1008, 1009}));
    EXPECT_EQ(walk(&ClassGeneralComm::GetStopBitsOneByOne), (std::vector<int32_t>{1010, 1011, 1012}));
    EXPECT_EQ(walk(&ClassSerialHigh::GetSpeedOneByOne).size(), 11u);
}

TEST(LinkSettings, FlowControlSetsOnlyItsOwnBits) {
    ClassGeneralComm g;
    g.SetDefaultValues();
    // A driver that reports RTS_CONTROL_ENABLE (bit 12) and other bits that must be kept.
    const uint8_t reportedLow = 0x01 | 0x04, reportedSecond = 0x10 | 0x80;
    struct Case {
        int32_t code;
        uint8_t low, second;
    };
    // Beyond the reported bits, 1001 and 1002 add 0x08 (fOutxDsrFlow) and 0x40 (fAbortOnError),
    // 1003 adds 0x01 and 0x02 (fOutX and fInX) plus 0x20, and 1004 adds 0x20 alone. 0x20 is the
    // upper bit of the two-bit fRtsControl.
    const std::vector<Case> cases = {
        {1001, 0x01 | 0x04 | 0x08, 0x10 | 0x80 | 0x40},
        {1002, 0x01 | 0x04 | 0x08, 0x10 | 0x80 | 0x40},
        {1003, 0x01 | 0x04, 0x10 | 0x80 | 0x01 | 0x02 | 0x20},
        {1004, 0x01 | 0x04, 0x10 | 0x80 | 0x20},
    };
    for (const auto& c : cases) {
        g.DataControl = c.code;
        uint8_t low = reportedLow, second = reportedSecond;
        g.PrepareDCB_FlowControl(low, second);
        EXPECT_EQ(low, c.low) << c.code;
        EXPECT_EQ(second, c.second) << c.code;
    }
    g.DataControl = 1004;
    uint8_t low = reportedLow, second = reportedSecond;
    g.PrepareDCB_FlowControl(low, second);
    // The reported 0x90 with 0x20 added is 0xB0; shifted by 4 it is 0x0B, whose lower two bits are
    // 3. The driver's own bit 12 is part of that result.
    EXPECT_EQ((second >> 4) & 0x3, 3); // fRtsControl 3

    g.StopBit = 1011;
    g.Parity = 1008;
    EXPECT_EQ(g.PrepareDCB_StopBit(), 1);
    EXPECT_EQ(g.PrepareDCB_Parity(), 3);
    // The device numbers run in another order than the codes: 2 is even parity in the DCB and
    // gives 1005, while 1 would give 1006.
    g.GetParityFromDcb(2);
    EXPECT_EQ(g.Parity, 1005);
    g.GetStopBitFromDcb(7);
    EXPECT_EQ(g.StopBit, 1010);
}

TEST(LinkSettings, EveryLineSettingCodeHasItsTextAndDeviceValues) {
    SettingsTestEnv env;
    struct Case {
        int32_t code;
        std::string display; // a language text number, or the text itself after '='
        uint8_t parity, stopBits;
        bool flowAs1001;
    };
    // Each code is fed to all three settings, also to those it does not belong to. A foreign code
    // falls back: parity and stop bits give 0 and flow control acts as 1001. So 1006 gives parity
    // 1, stop bits 0 and the flow bits of 1001.
    const std::vector<Case> cases = {
        {1001, "2238", 0, 0, true},  {1002, "2231", 0, 0, true},  {1003, "2232", 0, 0, false},
        {1004, "2233", 0, 0, false}, {1005, "2234", 2, 0, true},  {1006, "2235", 1, 0, true},
        {1007, "2233", 0, 0, true},  {1008, "2236", 3, 0, true},  {1009, "2237", 4, 0, true},
        {1010, "=1", 0, 0, true},    {1011, "=1,5", 0, 1, true},  {1012, "=2", 0, 2, true},
        {1000, "=1000", 0, 0, true}, {1013, "=1013", 0, 0, true}, {7, "=7", 0, 0, true},
    };
    uint8_t low1001 = 0, second1001 = 0;
    ClassGeneralComm reference;
    reference.DataControl = 1001;
    reference.PrepareDCB_FlowControl(low1001, second1001);
    for (const auto& c : cases) {
        // A leading = marks literal text: =1,5 means 1,5, whereas 2238 is looked up among the
        // language texts.
        const std::string want = c.display[0] == '=' ? c.display.substr(1) : AllTexts::GetText(c.display);
        EXPECT_EQ(ClassGeneralComm::StringToDisplay(c.code), want) << c.code;
        ClassGeneralComm g;
        g.Parity = c.code;
        g.StopBit = c.code;
        g.DataControl = c.code;
        EXPECT_EQ(g.PrepareDCB_Parity(), c.parity) << c.code;
        EXPECT_EQ(g.PrepareDCB_StopBit(), c.stopBits) << c.code;
        uint8_t low = 0, second = 0;
        g.PrepareDCB_FlowControl(low, second);
        EXPECT_EQ(low == low1001 && second == second1001, c.flowAs1001) << c.code;
    }
}

TEST(LinkSettings, DeviceValuesAndDisplayTextsMapBackToCodes) {
    SettingsTestEnv env;
    ClassGeneralComm g;
    for (const auto& [dcb, code] :
         std::vector<std::pair<uint8_t, int32_t>>{{0, 1010}, {1, 1011}, {2, 1012}, {9, 1010}}) {
        g.GetStopBitFromDcb(dcb);
        EXPECT_EQ(g.StopBit, code) << int(dcb);
    }
    for (const auto& [dcb, code] : std::vector<std::pair<uint8_t, int32_t>>{
             {2, 1005}, {1, 1006}, {0, 1007}, {3, 1008}, {4, 1009}, {5, 1007}}) {
        g.GetParityFromDcb(dcb);
        EXPECT_EQ(g.Parity, code) << int(dcb);
    }
    // Bit 0x20 decides in these cases: 0x23 gives 1004 although the two lowest bits are set too,
    // and 0x03 without it gives 1001.
    for (const auto& [second, code] :
         std::vector<std::pair<uint8_t, int32_t>>{{0x20, 1004}, {0x23, 1004}, {0x03, 1001}, {0x40, 1001}}) {
        g.GetFlowControlFromDcb(second);
        EXPECT_EQ(g.DataControl, code) << int(second);
    }

    // Display texts back to codes; a text of no code of that setting changes nothing.
    struct TextCase {
        void (ClassGeneralComm::*map)(const std::string&);
        int32_t ClassGeneralComm::*member;
        std::string text;
        int32_t want;
    };
    const auto T = [](int n) { return AllTexts::GetText(n); };
    using G = ClassGeneralComm;
    // An expected -5 means that the field was left alone. T(2233) shows the split by setting: the
    // parity method maps it to 1007, the flow-control method ignores it. For stop bits 1,5 matches
    // but 1.5 does not.
    const std::vector<TextCase> texts = {
        {&G::GetDataControlFromStringToDisplay, &G::DataControl, T(2231), 1002},
        {&G::GetDataControlFromStringToDisplay, &G::DataControl, T(2238), 1001},
        {&G::GetDataControlFromStringToDisplay, &G::DataControl, T(2232), 1003},
        {&G::GetDataControlFromStringToDisplay, &G::DataControl, T(2233),
         -5}, // the text of 1004 is not mapped
        {&G::GetParityFromStringToDisplay, &G::Parity, T(2233), 1007},
        {&G::GetParityFromStringToDisplay, &G::Parity, T(2234), 1005},
        {&G::GetParityFromStringToDisplay, &G::Parity, T(2235), 1006},
        {&G::GetParityFromStringToDisplay, &G::Parity, T(2236), 1008},
        {&G::GetParityFromStringToDisplay, &G::Parity, T(2237), 1009},
        {&G::GetParityFromStringToDisplay, &G::Parity, T(2238), -5},
        {&G::GetStopBitFromStringToDisplay, &G::StopBit, "1", 1010},
        {&G::GetStopBitFromStringToDisplay, &G::StopBit, "1,5", 1011},
        {&G::GetStopBitFromStringToDisplay, &G::StopBit, "2", 1012},
        {&G::GetStopBitFromStringToDisplay, &G::StopBit, "1.5", -5},
    };
    for (const auto& c : texts) {
        ClassGeneralComm h;
        h.*(c.member) = -5;
        (h.*(c.map))(c.text);
        EXPECT_EQ(h.*(c.member), c.want) << c.text;
    }
}

TEST(LinkSettings, InitialiseDevicesMemoryLoadsTheEndpointOfItsTypeFromItsOwnSection) {
    SettingsTestEnv env;
    Put("ClassSerial", "ClassSerialNumPort", "6");
    Put("ClassTcpIp", "ClassTcpIpAdress", "127.0.0.5");
    Put("ClassTcpIp", "ClassTcpIpNumPortClient", "4005");
    struct Case {
        int32_t type;
        int32_t wantType;
        int16_t wantPort;
        std::string wantAddress;
    };
    // Type 1000 loads the TCP/IP address and leaves serial port 3; type 1001 loads port 6 and
    // leaves the address. The unknown 1234 turns into 1001 but loads nothing, which is why its
    // port stays 3 and not 6.
    for (const Case& c : std::vector<Case>{
             {1000, 1000, 3, "127.0.0.5"}, {1001, 1001, 6, "10.0.0.1"}, {1234, 1001, 3, "10.0.0.1"}}) {
        ClassComm comm;
        // Port 3 and the address below are neither in the store nor among the defaults, so the
        // checks can tell a kept value from a loaded or a default one.
        comm.cCommSerialPort.NumPort = 3;
        comm.cCommTcpIpPort.Adress = "10.0.0.1";
        comm.Glob_ClientSendComplete = true;
        EXPECT_EQ(comm.InitialiseDevicesMemory(c.type), 0);
        EXPECT_EQ(comm.GlobTypeCommunication, c.wantType) << c.type;
        EXPECT_EQ(comm.cCommSerialPort.NumPort, c.wantPort) << c.type;
        EXPECT_EQ(comm.cCommTcpIpPort.Adress, c.wantAddress) << c.type;
        EXPECT_FALSE(comm.Glob_ClientSendComplete);
    }
    ClassGeneralComm g;
    // For this class the argument is the timeout in seconds, not a link type as in ClassComm.
    EXPECT_EQ(g.InitialiseDevicesMemory(21), 0);
    EXPECT_EQ(g.iTimeOutInSeconds, 21);
}

// A socket control that records what it is given and can refuse.
class RecordingSocketControl : public TcpSocketControl {
  public:
    bool refuse = false;
    std::vector<std::string> calls;
    void SetRemotePort(int32_t port) override {
        if (refuse) throw std::runtime_error("control is connected");
        calls.push_back("port " + std::to_string(port));
    }
    // The host is not refused, so a host call made after a failed port would still be recorded and
    // noticed.
    void SetRemoteHost(const std::string& host) override { calls.push_back("host " + host); }
    int16_t State() const override { return kStateClosed; }
    int32_t BytesReceived() const override { return 0; }
    void Connect() override {}
    void Close() override {}
    std::string GetData(int32_t) override { return std::string(); }
    void SendData(const std::string&) override {}
    void SetEvents(Events) override {}
};

TEST(LinkSettings, TcpEndpointIsPutOntoTheSocketControl) {
    SettingsTestEnv env;
    ClassTcpIp endpoint;
    endpoint.SetValues(9101, "127.0.0.1");
    RecordingSocketControl control;
    EXPECT_TRUE(endpoint.PrepareTcpIpWinsock(control));
    EXPECT_EQ(control.calls, (std::vector<std::string>{"port 9101", "host 127.0.0.1"}));
    EXPECT_TRUE(env.ui().remarks.empty());

    control.calls.clear();
    control.refuse = true;
    // The exception from the control is caught inside and becomes the result false.
    EXPECT_FALSE(endpoint.PrepareTcpIpWinsock(control));
    // The empty list shows that the host was not set after the port had failed.
    EXPECT_TRUE(control.calls.empty());
    ASSERT_EQ(env.ui().remarks.size(), 1u) << "a refusal is reported once";
    // Once reported, the failure is no longer pending, so later code does not take the refusal for
    // its own.
    EXPECT_FALSE(ErrorMng::IsFailurePending());
}

} // namespace
