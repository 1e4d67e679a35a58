// Puts the whole program under de_DE.UTF-8 (decimal comma) for one scope, as the windowed
// program's setlocale(LC_ALL, "") would under a German desktop; back to "C" afterwards.
#pragma once

#include <string>

namespace testsupport {

class GermanLocale {
  public:
    GermanLocale();
    ~GermanLocale();
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;
    // False when the locale is not installed on this machine.
    bool Active() const { return active_; }

  private:
    std::string saved_;
    bool hadValue_ = false;
    bool active_ = false;
};

} // namespace testsupport
