// One conversation with a printer at a time. A read-back, a repair command or a transfer holds the
// link for many seconds while its waits let the windows run; every other printer action must stay
// out of the way until it ends, or two conversations would interleave on one link (or a window a
// conversation writes to would be closed under it). The waiting window's cancel stays live.
//
// The rule is kept by the link itself: opening a printer's link takes the conversation, and while
// one runs the link serves only the action that holds it. A handler that runs during one of that
// action's waits (another window's Send, a double click, a drop) is refused at the link, whatever
// it checked before, so no sender can talk over a running conversation.
//
// An action that talks to a printer in several steps (an error check, then the transfer, then a
// pause before the refresh) holds a PrinterConversation across them, so nothing else starts in
// between. Windows ask IsBusy() to refuse an action before it starts and follow Notifier() to grey
// out their printer actions.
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

    // True while a conversation runs: held by an action, or a link is open.
    static bool IsBusy();
    // True when the code running now may talk to a printer: no conversation runs, or this is the
    // code of the action that holds it (not a handler that runs during one of its waits).
    static bool MayTalk();
    // Shows the message that another conversation is running and answers true, when the code
    // running now may not talk to a printer; false, without a word, when it may.
    static bool RefusedNow();
    static PrinterConversationNotifier& Notifier();

    // The link's own hold, from the open of a link to its close.
    static void TakeForLink();
    static void ReleaseForLink();
};
