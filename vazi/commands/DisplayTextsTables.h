// The eight tables of printer display texts, indexed by id 0 to 198 (one file per language).
#pragma once

#include "vazi/commands/DisplayTexts.h"

namespace vazi::display {

extern const char* const kEnglish[kDisplayTextCount];
extern const char* const kFrench[kDisplayTextCount];
extern const char* const kGerman[kDisplayTextCount];
extern const char* const kSpanish[kDisplayTextCount];
extern const char* const kDutch[kDisplayTextCount];
extern const char* const kItalian[kDisplayTextCount];
extern const char* const kDanish[kDisplayTextCount];
extern const char* const kPolish[kDisplayTextCount];

} // namespace vazi::display
