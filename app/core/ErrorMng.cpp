/*
 * Keeps one pending failure for the whole program and turns it into message boxes. The Trap
 * functions fill the record; ReportError empties it and then shows or drops it. FailureScope sets
 * the caller's record aside while a procedure runs and puts it back at the end. Result codes of
 * the link layer are mapped to text numbers instead, and ReportCommError shows them under a title
 * of their own.
 */
#include "app/core/ErrorMng.h"

#include "app/core/AllTexts.h"
#include "app/core/UiServices.h"
#include "platform/CodePage.h"

#include <cstring>

namespace ErrorMng {
namespace {

// A static inside the function is built on first use, so a trap works even while other files'
// globals are still being initialised.
PendingFailure& record() {
    static PendingFailure failure;
    return failure;
}

std::function<int32_t()>& commErrorSource() {
    static std::function<int32_t()> source;
    return source;
}

std::string T(std::string_view number) { return AllTexts::GetText(number); }

} // namespace

void Trap(int32_t number, std::string description) {
    // 0 would read as "nothing pending", so Trap(0, "x") is stored as number 5 and ReportError
    // still sees it.
    record().number = number == 0 ? kFailureGeneral : number;
    record().description = std::move(description);
}

void TrapErrno(int err) { Trap(kFailureFile, std::strerror(err)); }

void TrapException(const std::exception& e) { Trap(kFailureGeneral, e.what()); }

// The member initialiser copies the record before the body clears it; the other order would lose
// the caller's failure.
FailureScope::FailureScope() : callers_(record()) { ClearPendingFailure(); }

FailureScope::~FailureScope() { record() = std::move(callers_); }

bool IsFailurePending() { return record().number != 0; }

const PendingFailure& Pending() { return record(); }

void ClearPendingFailure() {
    record().number = 0;
    record().description.clear();
}

int16_t ReportError(std::string_view title, std::string_view context, std::string_view message) {
    if (!IsFailurePending()) return 0;
    // Copied first because the clearing empties it. The record is already clear when the box
    // opens, so code running meanwhile starts without a failure.
    const std::string description = record().description;
    ClearPendingFailure();
    if (platform::parseInteger(title) == 32000) return -1;

    std::string titleLine;
    std::string body;
    // ReportError("400", "/a/b", "") shows text 300 as the title and text 400 plus ":/a/b" as the
    // body. The trapped description appears only when message and context are both empty.
    if (!message.empty()) {
        titleLine = T(title);
        body = T(message);
        if (!context.empty()) body += ":" + std::string(context);
    } else if (!context.empty()) {
        titleLine = T("300");
        body = T(title) + ":" + std::string(context);
    } else {
        titleLine = T("300");
        body = T(title) + " (" + description + ")";
    }
    ShowRemarkMessage(titleLine, body);
    return -1;
}

std::string GetCommErrorText(int32_t& code) {
    if (code == 0) code = LastCommError();
    switch (code) {
    case 1050: case 1051: case 1059: return T("407");
    case 1052: return T("400");
    case 1053: return T("2506");
    case 1054: return T("2559");
    case 1055: return T("403");
    case 1056: case 1058: return T("2153");
    case 1057: case 1060: return T("406");
    case 1061: return T("516");
    case 1062: return T("378");
    case 1063: return T("514");
    case 1200: case 1201: return T("1803");
    case 1202: return T("1807") + "SET_DTR";
    case 1203: return T("380");
    default: return T("300");
    }
}

void ReportCommError(int32_t code, std::string_view context, std::string_view extra) {
    // ReportError does nothing without a pending failure, so one is set for the cases below; the
    // default path clears it again and shows its own box.
    Trap(1, "");
    // Also replaces a code of 0 in this function's own copy, so the switch below works on the link
    // layer's last error.
    const std::string text = GetCommErrorText(code);
    switch (code) {
    case 1051: ReportError("309", extra, "407"); return;
    case 1057: ReportError("400", context, "406"); return;
    case 1060: ReportError("1900", "ARIAL.TTF", "406"); return;
    case 1062: ReportError("309", "", "378"); return;
    default: break;
    }
    ClearPendingFailure();
    std::string body = text;
    if (!context.empty()) body += ":" + std::string(context);
    ShowRemarkMessage(T("309"), body);
}

void ShowRemarkMessage(std::string_view title, std::string_view body) {
    RemarkRequest request;
    request.line1 = std::string(title);
    request.line2 = std::string(body);
    request.cancelFlag = "yes";
    Ui().ShowRemark(request);
}

void SetLastCommErrorSource(std::function<int32_t()> source) { commErrorSource() = std::move(source); }

int32_t LastCommError() { return commErrorSource() ? commErrorSource()() : 0; }

} // namespace ErrorMng
