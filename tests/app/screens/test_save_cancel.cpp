// One Cancel in the waiting window of a save gives one box, wherever the save stands: the printer
// silent at its group information, its object list, an object's upload or a variable dump.
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {

using namespace screentest;

struct CancelPoint {
    const char* name;
    std::string request; // the request the printer stays silent at, as in a transcript
};

void PrintTo(const CancelPoint& point, std::ostream* out) {
    *out << point.name;
}

class SaveCancel : public ::testing::TestWithParam<CancelPoint> {
  protected:
    Bench bench;
};

TEST_P(SaveCancel, OneCancelShowsOneBoxAndRecordsNoBackup) {
    FakePrinter& printer = bench.PrinterOn(1);
    const std::string silentAt = GetParam().request;
    const std::pair<std::string, std::string> answers[] = {
        {"Z9", GroupReply()},
        {"ZH", kHealthyList},
        {"ZF" + Padded("LABEL"), FormatReply("LABEL")},
        {"ZVLogo", GraphicReply("Logo")},
        {"ZAArial.ttf", FontReply("Arial.ttf")},
        {"ZX", kSystemVariables},
        {"ZY", kMechanicalVariables},
    };
    for (const auto& [request, reply] : answers)
        printer.On(Command(request), request == silentAt ? Answer::Silent() : Answer::Bytes(reply));
    // The user presses Cancel once the request the printer does not answer is out.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const auto sent = Transcript(printer.Received());
        if (sent.empty() || sent.back() != silentAt || bench.ui().waitingWindows.empty()) return;
        user.stop();
        bench.ui().waitingWindows.back()->canceled = true;
    });
    user.start(5);

    bench.Select(1);
    bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Save);

    auto expected = kHealthyTranscript;
    expected.erase(std::find(expected.begin(), expected.end(), silentAt) + 1, expected.end());
    EXPECT_EQ(Transcript(printer.Received()), expected);
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(1837) + " / "}));
    EXPECT_TRUE(bench.settings().stSave_LastDate_DD_MM_YYYY.empty());
    EXPECT_FALSE(bench.ui().waitingWindows.back()->shown);
}

INSTANTIATE_TEST_SUITE_P(Points, SaveCancel,
                         ::testing::Values(CancelPoint{"GroupInformation", "Z9"},
                                           CancelPoint{"ObjectList", "ZH"},
                                           CancelPoint{"FirstUpload", "ZF" + Padded("LABEL")},
                                           CancelPoint{"LastUpload", "ZAArial.ttf"},
                                           CancelPoint{"SystemVariables", "ZX"},
                                           CancelPoint{"MechanicalVariables", "ZY"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
