// One conversation with a printer at a time. A read-back, a repair command or a transfer holds the
// link for many seconds while its waits let the windows run; every other printer action must stay
// out of the way until it ends, or two conversations would interleave on one link (or a window a
// conversation writes to would be closed under it). The waiting window's cancel stays live.
//
// An action holds a PrinterConversation for as long as it talks to a printer. Windows ask
// IsBusy() before they start one and follow Notifier() to grey out their printer actions.
#pragma once

#include <QObject>

class PrinterConversationNotifier : public QObject {
    Q_OBJECT
  signals:
    void busyChanged(bool busy);
};

class PrinterConversation {
  public:
    PrinterConversation();
    ~PrinterConversation();
    PrinterConversation(const PrinterConversation&) = delete;
    PrinterConversation& operator=(const PrinterConversation&) = delete;

    static bool IsBusy();
    static PrinterConversationNotifier& Notifier();
};
