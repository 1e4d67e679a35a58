/*
 * Carries one transfer through on a serial link that lives only as long as the call. The link
 * feeds a TransferEngine, which runs the conversation, and the port outcomes in the switch all
 * lead to the same close and report at the end.
 */
#include "flashutil/TransferThread.h"

#include "flashutil/SerialUnitLink.h"

#include <memory>

namespace ladrin {

bool RunTransfer(const TransferRequest& request, TransferView& view, std::atomic<bool>& stop,
                 bool* unitLeftFast) {
    SerialUnitLink link(view, stop);
    link.setSilenceLimit(request.job.silenceLimit);
    bool done = false;
    // Stays as the caller gave it when the port does not open, since the unit was then never
    // spoken to.
    bool fast = request.job.startFast;
    switch (link.openPort(request.devicePath, request.rs485, request.job.startFast)) {
    case SerialUnitLink::OpenResult::NotFound:
        view.message(kCaption, "Specified port NOT found!");
        break;
    case SerialUnitLink::OpenResult::Refused:
        view.message(kCaption, "Unable to configure port");
        break;
    case SerialUnitLink::OpenResult::Open: {
        std::unique_ptr<DebugLog> log;
        if (request.debugLog) {
            log = std::make_unique<DebugLog>(request.debugLogPath);
            // A log that cannot be opened is dropped; the engine then gets null and the transfer
            // runs without one.
            if (!log->isOpen()) log.reset();
        }
        TransferEngine engine(link, view, stop, log.get());
        done = engine.runTransferSequence(request.job);
        fast = engine.unitLeftFast();
        break;
    }
    }
    link.closePort();
    if (unitLeftFast) *unitLeftFast = fast;
    return done;
}

} // namespace ladrin
