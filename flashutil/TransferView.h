// What the transfer shows while it runs. Called from the transfer and receive threads; the dialog
// carries each call over to its own thread.
#pragma once

#include <string>

namespace ladrin {

class TransferView {
  public:
    virtual ~TransferView() = default;
    virtual void setStep(const std::string& text) = 0;
    virtual void setAction(const std::string& text) = 0;
    virtual void setUnitType(const std::string& text) = 0;
    virtual void appendCommandChar(char c) = 0;
    virtual void appendCommandText(const std::string& text) = 0;
    // Bytes received from the unit (echoes left out), in arrival order.
    virtual void appendResponse(const std::string& bytes) = 0;
    // A message box with a warning icon; returns when the user has closed it.
    virtual void message(const std::string& caption, const std::string& text) = 0;
};

} // namespace ladrin
