#include "vazi/emulator/fields/TextFields.h"

#include "vazi/emulator/fields/TextDrawing.h"
#include "vazi/emulator/fonts/FontEngine.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/DisplayAccessors.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vazi::emu {

namespace {

std::array<TextFieldRecord, kTextFieldPoolSize> fields;
int fieldsUsed = 0;
ReportRecord report;
bool reportUsed = false;

void copyFontName(TextFieldRecord& field, const std::string& name) {
    const std::string padded = PadName(name);
    std::memset(field.fontName, 0, sizeof field.fontName);
    std::memcpy(field.fontName, padded.data(), std::min(padded.size(), sizeof field.fontName - 1));
}

} // namespace

TextFieldRecord* TextFieldPoolTake(bool reset) {
    if (reset) {
        fieldsUsed = 0;
        return nullptr;
    }
    if (fieldsUsed >= kTextFieldPoolSize) {
        SetPrinterError(kErrorTextFieldPoolFull);
        return nullptr;
    }
    return &fields[static_cast<std::size_t>(fieldsUsed++)];
}

ReportRecord* ReportPoolTake(bool reset) {
    if (reset) {
        reportUsed = false;
        return nullptr;
    }
    if (reportUsed) {
        SetPrinterError(kErrorSecondReport);
        return nullptr;
    }
    reportUsed = true;
    return &report;
}

int TextFieldPoolCount() {
    return fieldsUsed;
}

TextFieldRecord& TextFieldAt(int index) {
    return fields[static_cast<std::size_t>(index)];
}

bool ReportRecordInUse() {
    return reportUsed;
}

void TextFieldPoolsReset() {
    TextFieldPoolTake(true);
    TextSegmentPoolTake(true);
    ReportPoolTake(true);
}

std::int32_t FontLoadError(int result) {
    switch (result) {
    case kFontLoaded:
        return 0;
    case kFontNotFound:
        return kErrorFontMissing;
    case kFontBitmapSizeDiffers:
        return kErrorFontSize;
    case kFontMalformed:
        return kErrorFontMalformed;
    default:
        return kErrorFontOther;
    }
}

std::int32_t TextFieldParse(std::string_view text, TextFieldRecord* field, ReportRecord* reportRecord,
                            int mode) {
    if (mode == 0) {
        if (!field) return 0;
        if (field->rotation < 0 || field->rotation > 3) return SetPrinterError(kErrorTextRotation);
        if (field->option1 < 0 || field->option1 > 1) return SetPrinterError(kErrorTextOption1);
        if (field->option2 < 0 || field->option2 > 1) return SetPrinterError(kErrorTextOption2);
    } else if (!reportRecord) {
        return 0;
    }
    TextSegment* first = nullptr;
    TextSegment* last = nullptr;
    const bool built = TextSegmentsBuild(text.data(), text.size(), first, last);
    if (mode == 0) {
        field->first = first;
        if (built) field->last = last;
    } else {
        reportRecord->first = first;
        if (built) reportRecord->last = last;
    }
    if (!built) return PrinterErrorNumber;
    if (mode != 0) return 0;
    if (const std::int32_t error = textdraw::LoadFieldFont(*field)) return error;
    const std::int32_t y = SystemVariableGet("SYSCODOUBLE") != 0 ? field->y / 2 : field->y;
    return textdraw::DrawSegments(*field, field->first, field->x, y, textdraw::kBothBoxCopies);
}

void TextRecordDraw(FieldCursor& c) {
    TextFieldRecord* field = TextFieldPoolTake(false);
    if (!field) return;
    TextRecord record;
    ReadTextRecord(c, record);
    *field = TextFieldRecord{};
    copyFontName(*field, record.fontName);
    field->x = record.x;
    field->y = record.y;
    field->areaMode = CurrentArea.mode;
    field->areaIndex = CurrentArea.index;
    // Out-of-range values stay out of range, so that the checks of the field see them.
    field->rotation = static_cast<std::int8_t>(std::clamp(record.rotation, -128, 127));
    field->size = record.size;
    field->option1 = static_cast<std::int8_t>(std::clamp(record.option1, -128, 127));
    field->option2 = static_cast<std::int8_t>(std::clamp(record.option2, -128, 127));
    field->widthPercent = record.widthPercent;
    TextFieldParse(record.text, field, nullptr, 0);
}

void ReadReportRecord(FieldCursor& c, ReportRecord& record, std::string& text) {
    record.digit1 = static_cast<std::uint8_t>(ReadNumberField(c, 1));
    record.digit2 = static_cast<std::uint8_t>(ReadNumberField(c, 1));
    text = ReadRestOfLine(c);
}

void ReportRecordRead(FieldCursor& c) {
    ReportRecord* record = ReportPoolTake(false);
    if (!record) return;
    *record = ReportRecord{};
    std::string text;
    ReadReportRecord(c, *record, text);
    TextFieldParse(text, nullptr, record, 1);
}

int ReportReplyBuild(char* buffer, int length) {
    if (!reportUsed || !buffer || length <= 5) return 0;
    int n = 0;
    const auto put = [&](char ch) {
        if (n < length) buffer[n++] = ch;
    };
    put('\x1b');
    put('Y');
    put(static_cast<char>('0' + report.digit1));
    put(static_cast<char>('0' + report.digit2));
    for (const TextSegment* s = report.first; s; s = s->next) {
        for (const char* ch = s->text; *ch && n < length - 5; ++ch)
            put(*ch);
        if (s == report.last) break;
    }
    if (report.digit2 != 0) {
        std::int32_t status = 0;
        PrinterStatus(status);
        const long long shown = std::max<long long>(0, std::atoll(CountText().c_str()));
        // The printer's status line: status code and text (none here), then the counts.
        char part[96];
        const int partLength =
            std::snprintf(part, sizeof part, "\n%d:%s%-5.5s%.6llu/%.6llu/%.6llu", status, "",
                          ";Qty:", static_cast<unsigned long long>(shown),
                          static_cast<unsigned long long>(static_cast<std::uint32_t>(RequestedCount())),
                          static_cast<unsigned long long>(static_cast<std::uint32_t>(PrintedCount())));
        if (partLength > 0 && length - n >= partLength + 32)
            for (int i = 0; i < partLength; ++i)
                put(part[i]);
    }
    for (const char ch : std::string_view("\nOK\n"))
        put(ch);
    return n;
}

} // namespace vazi::emu
