// A fake printer for the link tests: it listens on 127.0.0.1 (an ephemeral port) or sits on the
// master side of a pseudo-terminal, records every byte it receives and answers from a script.
//
// It runs on a thread of its own, so the program under test can wait for replies on its one
// thread exactly as it does with a printer.
//
//     fakeprinter::FakePrinter printer(fakeprinter::FakePrinter::Line::Tcp);
//     printer.On(fakeprinter::Command("Z9"), fakeprinter::Answer::InPieces({"A", "B", "OK\n"}, 50ms));
//     ... open 127.0.0.1:printer.tcpPort() (or printer.devicePath() as the serial device) ...
//     EXPECT_EQ(printer.Received(), fakeprinter::Command("Z9"));
//
// A rule fires when its request has arrived among the bytes not yet matched by an earlier rule;
// those bytes up to the end of the request are then used up. Without a matching rule the fake
// stays silent. Answers can come in pieces, late, never, with unasked data, and can end with the
// connection closed or reset (on a pseudo-terminal, both hang the line up for good).
#pragma once

#include "fakes/PrinterReplies.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fakeprinter {

using Ms = std::chrono::milliseconds;

// The bytes of a command as the program builds it without a network address:
// ESC "0", the command letters and parameters, CR LF.
std::string Command(std::string_view lettersAndParameters);

// What happens to the connection once an answer has gone out completely.
enum class Then { StayOpen, Close, Reset };

struct Piece {
    std::string bytes;
    Ms delay{0}; // before this piece, after the previous one (the first: after the request)
};

struct Answer {
    std::vector<Piece> pieces;
    Then then = Then::StayOpen;

    static Answer Bytes(std::string bytes);
    static Answer Late(std::string bytes, Ms delay);
    static Answer InPieces(std::vector<std::string> parts, Ms gap);
    // No reply at all (a rule that uses up its request and stays silent).
    static Answer Silent();
    // The same answer, then the connection ends.
    Answer AndThen(Then then) const;
};

class FakePrinter {
  public:
    enum class Line { Tcp, Pty };

    explicit FakePrinter(Line line);
    ~FakePrinter();
    FakePrinter(const FakePrinter&) = delete;
    FakePrinter& operator=(const FakePrinter&) = delete;

    Line line() const { return line_; }
    // Tcp: the port on 127.0.0.1. A new connection replaces the one before.
    uint16_t tcpPort() const { return port_; }
    // Pty: the device path the program opens as its serial port.
    const std::string& devicePath() const { return devicePath_; }

    // Script. `times` 0 answers every time the request comes.
    void On(std::string request, Answer answer, int times = 0);
    // Once `count` bytes have arrived in all, sends the answer (once).
    void AfterBytes(std::size_t count, Answer answer);
    // Tcp: sends the answer on every new connection, as soon as it is accepted.
    void OnConnect(Answer answer);
    // Sends at once, unasked. On a pseudo-terminal the bytes wait in the line until the program
    // reads them; on Tcp they are dropped while no connection is open.
    void Send(Answer answer);
    void ClearScript();

    // Record of what arrived.
    std::string Received() const;
    std::size_t ReceivedCount() const;
    // True once at least `count` bytes have arrived, false after `timeout`.
    bool WaitForReceived(std::size_t count, Ms timeout) const;
    void ForgetReceived();
    // Connections accepted so far (Tcp).
    int Connections() const;
    // True once every scheduled answer has gone out, false after `timeout`.
    bool WaitUntilSent(Ms timeout) const;

    // A port on 127.0.0.1 on which nothing listens (for refused connections).
    static uint16_t UnusedTcpPort();

  private:
    struct Rule {
        std::string request;
        Answer answer;
        int timesLeft; // 0: no limit
    };
    struct Scheduled {
        std::chrono::steady_clock::time_point due;
        std::string bytes;
        bool last = false;
        Then then = Then::StayOpen;
    };

    void run();
    void wake();
    void schedule(const Answer& answer); // with mutex_ held
    void matchRules();                   // with mutex_ held
    void onReceived(const char* data, std::size_t n);
    bool pumpOutput();
    void closeConnection(bool reset);

    Line line_;
    uint16_t port_ = 0;
    std::string devicePath_;
    int listenFd_ = -1;
    int connFd_ = -1; // the accepted connection, or the pty master
    int wakeRead_ = -1;
    int wakeWrite_ = -1;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Rule> rules_;
    std::vector<std::pair<std::size_t, Answer>> byteTriggers_;
    std::vector<Answer> onConnect_;
    std::string received_;
    std::size_t receivedTotal_ = 0;
    std::string unmatched_;
    std::deque<Scheduled> scheduled_;
    std::string outBuffer_;
    Then afterOutBuffer_ = Then::StayOpen;
    bool endAfterOutBuffer_ = false;
    int connections_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace fakeprinter
