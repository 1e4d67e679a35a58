#include "app/link/PrinterConversation.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/TimeModule.h"
#include "app/link/CommAllDevices2004.h"

namespace {

struct Holds {
    int actions = 0;    // PrinterConversation objects alive
    bool link = false;  // a link opened with no action holding the conversation
    int ownerDepth = 0; // the wait depth of the code that took the conversation
};

Holds& holds() {
    static Holds h;
    return h;
}

bool busy() {
    return holds().actions > 0 || holds().link;
}

// The first hold decides who owns the conversation; a busy signal goes out when it starts.
void take() {
    if (busy()) return;
    holds().ownerDepth = TimeModule::YieldDepth();
}

void announceIfChanged(bool wasBusy) {
    if (busy() != wasBusy) emit PrinterConversation::Notifier().busyChanged(busy());
}

} // namespace

PrinterConversation::PrinterConversation() {
    const bool wasBusy = busy();
    take();
    ++holds().actions;
    announceIfChanged(wasBusy);
}

PrinterConversation::~PrinterConversation() {
    // An action that ends with its link still open (a failure skipped its close) closes it here,
    // or the link would keep every other conversation out for good.
    if (holds().actions == 1 && holds().link && TimeModule::YieldDepth() == holds().ownerDepth)
        CommAllDevices2004::CloseComm();
    const bool wasBusy = busy();
    --holds().actions;
    announceIfChanged(wasBusy);
}

bool PrinterConversation::IsBusy() {
    return busy();
}

bool PrinterConversation::MayTalk() {
    return !busy() || TimeModule::YieldDepth() == holds().ownerDepth;
}

bool PrinterConversation::RefusedNow() {
    if (MayTalk()) return false;
    Displays::ShowRemark(AllTexts::GetText(1317), AllTexts::GetText(2743), "", "", AllTexts::GetText(1317),
                         "");
    return true;
}

PrinterConversationNotifier& PrinterConversation::Notifier() {
    static PrinterConversationNotifier notifier;
    return notifier;
}

void PrinterConversation::TakeForLink() {
    const bool wasBusy = busy();
    take();
    holds().link = true;
    announceIfChanged(wasBusy);
}

void PrinterConversation::ReleaseForLink() {
    const bool wasBusy = busy();
    holds().link = false;
    announceIfChanged(wasBusy);
}
