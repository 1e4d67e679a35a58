// Set-up of the printer window's action tests: a printer read back into its window from a
// healthy fake printer, the level's rights chosen per test, a node of the tree selected.
#pragma once

#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/settings/ClassLevel.h"
#include "app/settings/ClassPrinterData.h"
#include "app/settings/ClassPrnFunctionsAvailable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace screentest {

class PrinterActions {
  public:
    Bench bench;

    // Reads the printer into its window and forgets what that took.
    FormOnePrinter& Display(int16_t printer) {
        ScriptHealthy(bench.PrinterOn(printer));
        EXPECT_TRUE(bench.List().SaveDisplayPrinterData(printer, "Display"));
        FormOnePrinter* window = bench.WindowOf(printer);
        EXPECT_NE(window, nullptr);
        bench.PrinterOn(printer).ForgetReceived();
        bench.waits.clear();
        bench.TakeMessages();
        return *window;
    }
    static TreeNode& Select(FormOnePrinter& window, const std::string& key) {
        TreeNode& node = window.TreePrinterData.Item(key);
        window.TreePrinterData.Select(&node);
        return node;
    }
    // Every right refused but these.
    void GrantOnly(const std::set<std::string>& granted) {
        std::set<std::string> refused;
        for (const auto& r : ClassPrinterData::Rights())
            if (!granted.count(r.rightKey)) refused.insert(r.rightKey);
        for (const auto& r : ClassPrnFunctionsAvailable::Rights())
            if (!granted.count(r.rightKey)) refused.insert(r.rightKey);
        bench.GrantAllBut(refused);
    }
    // The requests after the fake printer's script was answered (each without ESC "0" and CR LF).
    std::vector<std::string> Requests(int16_t printer) {
        return Transcript(bench.PrinterOn(printer).Received());
    }
    void Answer(ScriptedUi::RemarkAnswer::Action action) { bench.ui().remarkAnswers.push_back({action, ""}); }
};

} // namespace screentest
