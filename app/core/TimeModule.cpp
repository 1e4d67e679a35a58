#include "app/core/TimeModule.h"

#include "platform/CodePage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QWidget>

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

namespace TimeModule {
namespace {

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

std::string twoDigits(int v) { return platform::toDecimalZeroFilled(v, 2); }

WaitRecorder& waitRecorder() {
    static WaitRecorder recorder;
    return recorder;
}

} // namespace

void Yield() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A short pause keeps a long wait from holding a whole processor core; events that come in
    // meanwhile are taken at the next call.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WaitRecorder SetWaitRecorder(WaitRecorder recorder) {
    WaitRecorder previous = std::move(waitRecorder());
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
    const auto span = std::chrono::duration<double>(seconds < 0 ? 0 : seconds);
    do {
        Yield();
    } while (Clock::now() - start <= span);
}

void WaitWithHourglass(double seconds, bool keepPointer, QWidget* window) {
    const bool hourglass = !keepPointer && window;
    if (hourglass) window->setCursor(Qt::WaitCursor);
    WaitSeconds(seconds);
    if (hourglass) window->unsetCursor();
}

bool SplitDate(const std::string& date, int16_t& day, int16_t& month, int16_t& year) {
    int16_t parts[3] = {0, 0, 0};
    std::size_t index = 0;
    std::size_t i = 0;
    while (index < 3 && i < date.size()) {
        while (i < date.size() && (date[i] < '0' || date[i] > '9')) ++i;
        std::size_t start = i;
        while (i < date.size() && date[i] >= '0' && date[i] <= '9') ++i;
        if (i > start) parts[index++] = static_cast<int16_t>(platform::leadingInteger(date.substr(start, i - start)));
    }
    day = parts[0];
    month = parts[1];
    year = parts[2];
    return true;
}

std::string GetNowLongText() {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm t = localNow();
    return platform::toDecimal(t.tm_mday) + " " + months[t.tm_mon] + " " + platform::toDecimal(t.tm_year + 1900) +
           ", " + twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min);
}

std::string GetNowShortText() {
    const std::tm t = localNow();
    return twoDigits(t.tm_mday) + " " + twoDigits(t.tm_mon + 1) + " " + platform::toDecimal(t.tm_year + 1900);
}

} // namespace TimeModule
