/*
 * Waits without freezing the windows, and writes and splits date texts. The longer waits come down
 * to YieldOrWait, which runs the Qt event loop for a bounded time, or sleeps when there is no
 * application object. Handlers can therefore run inside a wait and start waits of their own, and a
 * shared depth counter records that nesting. IdleWait measures the time since the last Progress
 * call and derives from it how long a pass may block.
 */
#include "app/core/TimeModule.h"

#include "platform/CodePage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

namespace TimeModule {
namespace {

// localtime_r fills the caller's own struct instead of the buffer localtime shares.
std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

std::string twoDigits(int v) {
    return platform::toDecimalZeroFilled(v, 2);
}

int& yieldDepth() {
    static int depth = 0;
    return depth;
}

// Counts one wait that lets the event loop run, for as long as it runs.
class InsideYield {
  public:
    // Tying the count to the object's lifetime restores it on every way out, exceptions included.
    InsideYield() { ++yieldDepth(); }
    ~InsideYield() { --yieldDepth(); }
    InsideYield(const InsideYield&) = delete;
    InsideYield& operator=(const InsideYield&) = delete;
};

WaitRecorder& waitRecorder() {
    static WaitRecorder recorder;
    return recorder;
}

} // namespace

void Yield() {
    if (!QCoreApplication::instance()) return;
    InsideYield inside;
    // The 10 ms limit stops a steady stream of events from holding the caller here.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int YieldDepth() {
    return yieldDepth();
}

void YieldOrWait(std::chrono::milliseconds most) {
    if (most <= std::chrono::milliseconds::zero()) {
        Yield();
        return;
    }
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(most);
        return;
    }
    // The timer bounds the wait: the event loop sleeps until a socket, a timer or the user has
    // something for it, and no longer than `most`.
    InsideYield inside;
    // Nothing is connected to this timer; its timeout merely wakes the loop, which might otherwise
    // sleep on with no event due.
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(most);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // What the wake-up brought along runs now, not at the next pass.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Construction counts as progress, so a new loop starts at full pace.
IdleWait::IdleWait() : lastProgress_(std::chrono::steady_clock::now()) {}

void IdleWait::Progress() {
    lastProgress_ = std::chrono::steady_clock::now();
}

void IdleWait::Pass() {
    YieldOrWait(Allowance());
}

std::chrono::milliseconds IdleWait::Allowance() const {
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - lastProgress_);
    if (quiet < kBusySpan) return std::chrono::milliseconds::zero();
    // Quiet for 50 ms allows 5 ms, and from 100 ms on it stays at 10. The lower bound matters
    // between 2 and 9 ms, where the division gives 0 and the loop would spin without waiting.
    return std::clamp(quiet / 10, std::chrono::milliseconds(1), kLongestPass);
}

bool IdleWait::QuietFor(std::chrono::milliseconds span) const {
    return std::chrono::steady_clock::now() - lastProgress_ >= span;
}

WaitRecorder SetWaitRecorder(WaitRecorder recorder) {
    WaitRecorder previous = std::move(waitRecorder());
    // An empty recorder brings the real waits back; callers can restore the returned one
    // afterwards.
    waitRecorder() = std::move(recorder);
    return previous;
}

void WaitSeconds(double seconds) {
    if (waitRecorder()) {
        waitRecorder()(seconds);
        return;
    }
    // The steady clock runs on across midnight and is never set back.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // A negative span counts as zero, which still runs one pass of the loop below.
    const auto span = std::chrono::duration<double>(seconds < 0 ? 0 : seconds);
    // The windows are served all along; between events the processor is left to others.
    do {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(span - (Clock::now() - start));
        // A remainder under 1 ms is cut to 0, so the lower bound keeps the last pass a real wait.
        YieldOrWait(std::clamp(left, std::chrono::milliseconds(1), IdleWait::kLongestPass));
    } while (Clock::now() - start <= span);
}

void WaitWithHourglass(double seconds, bool keepPointer, QWidget* window) {
    const bool hourglass = !keepPointer && window;
    if (hourglass) window->setCursor(Qt::WaitCursor);
    WaitSeconds(seconds);
    // Handlers have run during the wait, so the window must outlive it. This drops the window's
    // own cursor and does not bring back one set earlier.
    if (hourglass) window->unsetCursor();
}

bool SplitDate(const std::string& date, int16_t& day, int16_t& month, int16_t& year) {
    int16_t parts[3] = {0, 0, 0};
    std::size_t index = 0;
    std::size_t i = 0;
    while (index < 3 && i < date.size()) {
        // Anything but a digit separates, so "05/11/2023" gives 5, 11 and 2023. Parts not found
        // stay 0 and the result is still true, so callers must look at the values.
        while (i < date.size() && (date[i] < '0' || date[i] > '9'))
            ++i;
        std::size_t start = i;
        while (i < date.size() && date[i] >= '0' && date[i] <= '9')
            ++i;
        if (i > start)
            parts[index++] = static_cast<int16_t>(platform::leadingInteger(date.substr(start, i - start)));
    }
    day = parts[0];
    month = parts[1];
    year = parts[2];
    return true;
}

std::string GetNowLongText() {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // tm_mon counts from 0 and indexes the table directly, while tm_year counts from 1900. Only
    // the time is zero filled, as in "5 Nov 2023, 09:07".
    const std::tm t = localNow();
    return platform::toDecimal(t.tm_mday) + " " + months[t.tm_mon] + " " +
           platform::toDecimal(t.tm_year + 1900) + ", " + twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min);
}

std::string GetNowShortText() {
    const std::tm t = localNow();
    // Here tm_mon needs the 1 added; the order is the one SplitDate reads.
    return twoDigits(t.tm_mday) + " " + twoDigits(t.tm_mon + 1) + " " + platform::toDecimal(t.tm_year + 1900);
}

} // namespace TimeModule
