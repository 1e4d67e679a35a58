/*
 * Lists the two printer-function rights, each with its member pointer and four default flags, in
 * one static table built at the first call.
 */
#include "app/settings/ClassPrnFunctionsAvailable.h"

const std::vector<RightEntry<ClassPrnFunctionsAvailable>>& ClassPrnFunctionsAvailable::Rights() {
    using C = ClassPrnFunctionsAvailable;
    static const std::vector<RightEntry<C>> table = {
        {"FunctionRefresh", "RefreshDialogPrinter", &C::RefreshDialogPrinter, {false, false, false, false}},
        {"FunctionRepare", "RepareThePrinter", &C::RepareThePrinter, {true, false, true, true}},
    };
    return table;
}
