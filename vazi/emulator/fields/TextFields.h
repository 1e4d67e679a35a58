// Text fields of a format: the font, place, size and turn of a text whose literal pieces and
// variables are drawn onto the canvas as soon as its line is read, and the format's report line.
#pragma once

#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/FieldReaders.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vazi::emu {

constexpr int kTextFieldPoolSize = 120;

constexpr std::int32_t kErrorTextRotation = 1045;
constexpr std::int32_t kErrorTextOption1 = 1064;
constexpr std::int32_t kErrorTextOption2 = 1065;
constexpr std::int32_t kErrorTextFieldPoolFull = 1067;
constexpr std::int32_t kErrorFontMissing = 1075;
constexpr std::int32_t kErrorFontSize = 1076;
constexpr std::int32_t kErrorFontMalformed = 1077;
constexpr std::int32_t kErrorFontOther = 1078;
constexpr std::int32_t kErrorSecondReport = 1145;
constexpr std::int32_t kErrorGlyph = 4102;

struct TextFieldRecord {
    char fontName[16] = {}; // 15 characters blank-padded
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t areaMode = 0;
    std::uint8_t areaIndex = 0;
    std::int8_t rotation = 0; // quarter turns of the writing direction
    std::int32_t size = 0;    // points
    std::int8_t option1 = 0;
    std::int8_t option2 = 0;
    std::int32_t widthPercent = 100;
    TextSegment* first = nullptr;
    TextSegment* last = nullptr;
};

struct ReportRecord {
    std::uint8_t digit1 = 0;
    std::uint8_t digit2 = 0;
    TextSegment* first = nullptr;
    TextSegment* last = nullptr;
};

// reset true empties the pool and answers null; otherwise the next record, or null with
// printer error 1067 (text fields, 120) or 1145 (the one report record).
TextFieldRecord* TextFieldPoolTake(bool reset);
ReportRecord* ReportPoolTake(bool reset);
int TextFieldPoolCount();
TextFieldRecord& TextFieldAt(int index);
bool ReportRecordInUse();
// The text field, segment and report pools emptied (start of a format, end of a preview).
void TextFieldPoolsReset();

// The printer error a FontLoad result raises (0 for a loaded font).
std::int32_t FontLoadError(int result);

// text: the rest of the line after the record's fields. Mode 0 cuts it into the field's
// segments and draws them; mode 1 gives the segments to the report record and draws nothing.
// Answers the printer error that ended the field, 0 when none did.
std::int32_t TextFieldParse(std::string_view text, TextFieldRecord* field, ReportRecord* report, int mode);

// A format's T record (fields after its letter): a text field taken, read and drawn.
void TextRecordDraw(FieldCursor& c);
// A format's Y record: the report line's two digits and text.
void ReadReportRecord(FieldCursor& c, ReportRecord& record, std::string& text);
void ReportRecordRead(FieldCursor& c);

// Redraws the segments of every text field that changed, writing their boxes into box copy
// boxCopy (0 or 1).
void TextFieldDraw(int boxCopy);
// Marks the segments whose variables changed (their texts gathered again) for the next redraw.
void TextSegmentsRefresh(bool fast);
// One update of everything a changed variable shows.
void FieldsRefresh();
// The report reply for the host: the number of characters written into buffer (0 when the
// format has no report line).
int ReportReplyBuild(char* buffer, int length);

} // namespace vazi::emu
