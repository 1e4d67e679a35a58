// Rights of a level on printer functions.
#pragma once

#include "app/settings/AllObjectsRights.h"

class ClassPrnFunctionsAvailable {
public:
    std::string RefreshDialogPrinter;
    std::string RepareThePrinter;

    void SaveValues(const std::string& lstSection) const { rightsio::Save(*this, Rights(), lstSection); }
    void LoadValues(const std::string& lstSection) { rightsio::Load(*this, Rights(), lstSection); }
    void SetDefaultValues(int16_t level) { rightsio::SetDefaults(*this, Rights(), level); }

    // Every right of the set, in store order.
    static const std::vector<RightEntry<ClassPrnFunctionsAvailable>>& Rights();
};
