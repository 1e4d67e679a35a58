// Redrawing the text fields whose variables changed. The printer runs this between prints;
// a preview draws each format once, so nothing in it calls these yet.
#include "vazi/emulator/fields/BarcodeField.h"
#include "vazi/emulator/fields/TextDrawing.h"
#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <algorithm>

namespace vazi::emu {

void TextFieldDraw(int boxCopy) {
    boxCopy &= 1;
    for (int i = 0; i < TextFieldPoolCount(); ++i) {
        TextFieldRecord& field = TextFieldAt(i);
        TextSegment* from = nullptr;
        for (TextSegment* s = field.first; s; s = s->next) {
            if (!from && s->changed && s->text[0]) from = s;
            s->changed = 0;
        }
        if (!from) continue;
        if (textdraw::LoadFieldFont(field) != 0) continue;
        // Everything from the first changed segment on moves when its width changes.
        SegmentBox area = from->box[boxCopy];
        for (const TextSegment* s = from->next; s; s = s->next) {
            const SegmentBox& b = s->box[boxCopy];
            area = {std::min(area.x0, b.x0), std::min(area.y0, b.y0), std::max(area.x1, b.x1),
                    std::max(area.y1, b.y1)};
        }
        CurrentArea = AreaPair{field.areaMode, field.areaIndex};
        CanvasClearRect(area.x0, area.y0, area.x1, area.y1);
        textdraw::DrawSegments(field, from, from->startX, from->startY, boxCopy);
    }
}

void TextSegmentsRefresh(bool fast) {
    const std::uint8_t passBit = fast ? 2 : 1;
    for (int i = 0; i < TextSegmentPoolCount(); ++i) {
        TextSegment& s = TextSegmentAt(i);
        if (!s.variable) continue;
        if (s.variable->flags & 1) {
            s.changed = 1;
            if (s.variable->kind == '0' && SystemVariableGet("SYSUPFAST") != 0)
                s.drawState = 3;
            else
                s.drawState = passBit;
            TextSegmentGather(s);
        } else if ((s.drawState & passBit) == 0) {
            s.changed = 1;
            s.drawState = 3;
        }
    }
}

void FieldsRefresh() {
    RedrawChangedObjects();
    VariablesTick(1);
    TextSegmentsRefresh(false);
    BarcodeRedraw(0);
    TextFieldDraw(0);
}

} // namespace vazi::emu
