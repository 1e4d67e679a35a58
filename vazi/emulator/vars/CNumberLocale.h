// The display's numbers are written and read with a point, whatever locale the program took
// from the environment (the Qt program sets the user's, whose decimal separator may be a
// comma), so the emulated printer shows and takes the values a printer does.
#pragma once

#include <locale.h>

namespace vazi::emu {

// Puts the C numeric rules in force for this thread while it lives.
class CNumberLocale {
  public:
    CNumberLocale() : c_(::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_) previous_ = ::uselocale(c_);
    }
    ~CNumberLocale() {
        if (!c_) return;
        ::uselocale(previous_);
        ::freelocale(c_);
    }
    CNumberLocale(const CNumberLocale&) = delete;
    CNumberLocale& operator=(const CNumberLocale&) = delete;

  private:
    locale_t c_;
    locale_t previous_ = nullptr;
};

} // namespace vazi::emu
