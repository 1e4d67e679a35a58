#include "support/GermanLocale.h"

#include <clocale>
#include <cstdlib>

namespace testsupport {

GermanLocale::GermanLocale() {
    const char* old = std::getenv("LC_ALL");
    hadValue_ = old != nullptr;
    if (old) saved_ = old;
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    active_ = std::setlocale(LC_ALL, "") != nullptr;
}

GermanLocale::~GermanLocale() {
    if (hadValue_)
        ::setenv("LC_ALL", saved_.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
}

} // namespace testsupport
