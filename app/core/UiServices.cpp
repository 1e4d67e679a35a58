/*
 * Keeps the program's single UiServices object, built on demand or swapped by SetUi.
 */
#include "app/core/UiServices.h"

#include "app/core/QtUi.h"

namespace {

std::unique_ptr<UiServices>& installed() {
    static std::unique_ptr<UiServices> services;
    return services;
}

} // namespace

UiServices& Ui() {
    if (!installed()) installed() = std::make_unique<QtUi>();
    return *installed();
}

std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> services) {
    // Passing null makes the next Ui call build a new QtUi.
    std::swap(installed(), services);
    return services;
}

bool UiServices::PrintText(QWidget*, const QString&, const QFont&) { return false; }
