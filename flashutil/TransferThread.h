// One transfer from start to end on the transfer thread: open the port, run the sequence, close.
#pragma once

#include "flashutil/TransferEngine.h"

#include <atomic>
#include <string>

namespace ladrin {

struct TransferRequest {
    std::string devicePath;
    bool rs485 = false;
    bool debugLog = false;
    std::string debugLogPath = kDebugLogName;
    TransferJob job;
};

// True when the sequence reached "Done". Failures are shown through the view. unitLeftFast, when
// given, tells whether the unit stays at 115200 (a transfer that stopped before it left its
// monitor), so that the next transfer starts there.
bool RunTransfer(const TransferRequest& request, TransferView& view, std::atomic<bool>& stop,
                 bool* unitLeftFast = nullptr);

} // namespace ladrin
