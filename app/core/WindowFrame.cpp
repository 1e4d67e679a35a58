#include "app/core/WindowFrame.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// One window with a handler running: how deep the handlers nest, and the close (of the window
// or of its frame) asked for meanwhile.
struct Hold {
    const QWidget* window = nullptr; // the key, compared only
    QPointer<QWidget> alive;         // the same window, while it exists
    int depth = 0;
    QPointer<QWidget> closeAsked;
};

std::vector<Hold>& holds() {
    static std::vector<Hold> list;
    return list;
}

Hold* FindHold(const QWidget* window) {
    auto& list = holds();
    const auto it =
        std::find_if(list.begin(), list.end(), [window](const Hold& hold) { return hold.window == window; });
    return it == list.end() ? nullptr : &*it;
}

constexpr const char* kWatchName = "CloseWatch";

// Sees every close of one window and of its frame before they do; a close asked for while a
// handler of the window runs is put off. It lives as a child of the window.
class CloseWatch : public QObject {
  public:
    explicit CloseWatch(QWidget* window) : QObject(window), window_(window) { setObjectName(kWatchName); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        Hold* hold = FindHold(window_);
        if (!hold) return false;
        event->ignore();
        hold->closeAsked = static_cast<QWidget*>(watched);
        return true;
    }

  private:
    const QWidget* window_;
};

void WatchCloses(QWidget* window) {
    auto* watch = dynamic_cast<CloseWatch*>(
        window->findChild<QObject*>(QString::fromLatin1(kWatchName), Qt::FindDirectChildrenOnly));
    if (!watch) watch = new CloseWatch(window); // owned by the window
    // Installing again only moves the filter to the front; the frame may be new since the last time.
    window->installEventFilter(watch);
    QWidget* frame = WindowFrame::Of(window);
    if (frame != window) frame->installEventFilter(watch);
}

} // namespace

namespace WindowFrame {

QWidget* Of(QWidget* window) {
    if (!window) return nullptr;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return frame;
    return window;
}

bool Close(QWidget* window) {
    QWidget* frame = Of(window);
    return frame && frame->close();
}

} // namespace WindowFrame

CloseGuard::CloseGuard(QWidget* window) : window_(window) {
    if (!window_) return;
    if (Hold* hold = FindHold(window_)) {
        ++hold->depth;
        return;
    }
    WatchCloses(window_);
    holds().push_back(Hold{window_, window_, 1, nullptr});
}

CloseGuard::~CloseGuard() {
    Hold* hold = FindHold(window_);
    if (!hold || --hold->depth > 0) return;
    const QPointer<QWidget> asked = hold->closeAsked;
    holds().erase(holds().begin() + (hold - holds().data()));
    // The handler that released the last guard is still on its way out: the close comes from the
    // event loop, once it has returned.
    if (asked)
        QTimer::singleShot(0, asked, [asked] {
            if (asked) asked->close();
        });
}

bool CloseGuard::IsHeld(const QWidget* window) {
    if (!window) return false;
    for (const Hold& hold : holds())
        if (hold.window == window || (hold.alive && WindowFrame::Of(hold.alive) == window)) return true;
    return false;
}
