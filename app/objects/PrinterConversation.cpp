/*
 * Counts the live PrinterConversation objects in one static counter, so overlapping holders emit
 * busyChanged only when the first arrives and the last leaves.
 */
#include "app/objects/PrinterConversation.h"

namespace {

int& holders() {
    static int count = 0;
    return count;
}

} // namespace

PrinterConversation::PrinterConversation() {
    if (holders()++ == 0) emit Notifier().busyChanged(true);
}

PrinterConversation::~PrinterConversation() {
    if (--holders() == 0) emit Notifier().busyChanged(false);
}

bool PrinterConversation::IsBusy() {
    return holders() > 0;
}

PrinterConversationNotifier& PrinterConversation::Notifier() {
    static PrinterConversationNotifier notifier;
    return notifier;
}
