#include "flashutil/TransferThread.h"

#include "flashutil/SerialUnitLink.h"

#include <memory>

namespace ladrin {

bool RunTransfer(const TransferRequest& request, TransferView& view, std::atomic<bool>& stop) {
    SerialUnitLink link(view, stop);
    link.setSilenceLimit(request.job.silenceLimit);
    bool done = false;
    switch (link.openPort(request.devicePath, request.rs485)) {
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
            if (!log->isOpen()) log.reset();
        }
        TransferEngine engine(link, view, stop, log.get());
        done = engine.runTransferSequence(request.job);
        break;
    }
    }
    link.closePort();
    return done;
}

} // namespace ladrin
