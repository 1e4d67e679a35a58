// Acting on a modal dialog of the program from a test: the action runs as soon as a dialog of
// the type is the active modal window (the operation may talk to the printer before it shows
// it), and the dialog is closed if the action leaves it open.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace objtest {

template <typename Dialog> class WhenShown {
  public:
    explicit WhenShown(std::function<void(Dialog&)> action) : action_(std::move(action)) {
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(5);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer_->stop();
            ++shown;
            QPointer<Dialog> guard(dialog);
            action_(*dialog);
            if (guard && guard->isVisible()) guard->reject();
            timer_->start();
        });
        timer_->start();
    }
    int shown = 0;

  private:
    std::function<void(Dialog&)> action_;
    std::unique_ptr<QTimer> timer_;
};

} // namespace objtest
