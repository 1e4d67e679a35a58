#include "vazi/emulator/interp/ObjectList.h"

#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/raster/GraphicDecoders.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>
#include <array>

namespace vazi::emu {

AreaPair CurrentArea;

namespace {

std::array<ObjectEntry, kObjectListSize> objects;
int objectCount = 0;
std::array<GraphicUpdateEntry, kGraphicUpdateTableSize> updates;
int updateCount = 0;

constexpr int kAreas = 10;
struct AreaExtent {
    std::int32_t maximum = 0;
    std::int32_t minimum = 2147483647;
};
std::array<std::array<AreaExtent, kAreas>, 2> extents;

} // namespace

std::int32_t AreaPitch() {
    // Areas are not laid out by any system variable yet: every area starts at row 0.
    return 0;
}

ObjectEntry* ObjectListAdd(bool reset) {
    if (reset) {
        objects.fill(ObjectEntry{});
        objectCount = 0;
        return nullptr;
    }
    if (objectCount >= kObjectListSize) {
        SetPrinterError(kErrorObjectListFull);
        return nullptr;
    }
    ObjectEntry& e = objects[static_cast<std::size_t>(objectCount++)];
    e = ObjectEntry{};
    return &e;
}

ObjectEntry& ObjectListEntry(int index) {
    return objects[static_cast<std::size_t>(std::clamp(index, 0, kObjectListSize - 1))];
}

int ObjectListCount() {
    return objectCount;
}

void ObjectListShiftPositions(std::int64_t position, std::int64_t difference) {
    for (auto& e : objects)
        if (e.kind != kKindFree && e.position > position) e.position += difference;
}

int ObjectListMarkChanged(const std::string& name, std::uint8_t kind, std::int64_t position) {
    for (auto& e : objects) {
        if (e.kind != kind) continue;
        const bool match =
            kind == kKindGraphicFile ? TrimName(e.name) == TrimName(name) : e.position == position;
        if (match) {
            e.changed = true;
            return 1;
        }
    }
    return 0;
}

GraphicUpdateEntry* GraphicUpdateTableAdd(bool reset) {
    if (reset) {
        updates.fill(GraphicUpdateEntry{});
        updateCount = 0;
        return nullptr;
    }
    if (updateCount >= kGraphicUpdateTableSize) {
        SetPrinterError(kErrorUpdateTableFull);
        return nullptr;
    }
    GraphicUpdateEntry& e = updates[static_cast<std::size_t>(updateCount++)];
    e = GraphicUpdateEntry{};
    return &e;
}

GraphicUpdateEntry* GraphicUpdateFind(const std::string& name) {
    const std::string wanted = TrimName(name);
    for (int i = 0; i < updateCount; ++i)
        if (TrimName(updates[static_cast<std::size_t>(i)].name) == wanted)
            return &updates[static_cast<std::size_t>(i)];
    return nullptr;
}

int GraphicUpdateTableCount() {
    return updateCount;
}

void GraphicUpdateResize(GraphicUpdateEntry& entry, std::int32_t newSize) {
    const std::int32_t difference = newSize - entry.size;
    for (int i = 0; i < updateCount; ++i)
        if (updates[static_cast<std::size_t>(i)].position > entry.position)
            updates[static_cast<std::size_t>(i)].position += difference;
    entry.size = newSize;
}

void GraphicObjectDraw(ObjectEntry& entry, bool redraw) {
    if (entry.rotation < 0 || entry.rotation > 3) {
        SetPrinterError(kErrorRotation);
        return;
    }
    int err = 0;
    const int file = fs::FsOpen(TrimName(entry.name), 0, entry.kind, err);
    if (file < 0) {
        SetPrinterError(kErrorGraphicMissing);
        return;
    }
    CurrentArea = AreaPair{entry.areaMode, entry.areaIndex};
    std::array<std::uint8_t, 17> header{};
    const bool positioned = fs::FsSeek(file, entry.position, err) == 0;
    const std::int64_t got = positioned ? fs::FsRead(file, header.data(), 17, err) : 0;
    if (got <= 0) {
        fs::FsClose(file, err);
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(header.data()), static_cast<std::size_t>(got));
    FieldCursor c(text);
    const std::int32_t width = ReadNumberField(c, 4);
    const std::int32_t height = ReadNumberField(c, 4);
    const std::int32_t compression = ReadNumberField(c, 1);
    const std::int32_t size = ReadNumberField(c, 6);
    const int factor = MagnificationFactor(entry.magnification);
    if (redraw) {
        entry.previousWidth = entry.drawnWidth;
        entry.previousHeight = entry.drawnHeight;
    }
    entry.drawnWidth = factor * width;
    entry.drawnHeight = factor * height;
    if (!redraw) {
        entry.previousWidth = entry.drawnWidth;
        entry.previousHeight = entry.drawnHeight;
    }
    if (width > 0 && height > 0) {
        switch (compression) {
        case 0:
            GraphicRawDraw(height, (width + 15) / 16, file, entry);
            break;
        case 1:
        case 2:
            GraphicRleDraw(compression, height, (width + 4) / 8, file, entry, redraw);
            break;
        case 3:
            GraphicLzDraw((width + 4) / 8, size, file, entry);
            break;
        default:
            break;
        }
    }
    fs::FsClose(file, err);
}

void RedrawChangedObjects() {
    for (auto& e : objects) {
        if (e.kind == kKindFree || !e.changed) continue;
        const bool previous = SystemVariableGet("SYSUPMOD") == 2;
        const int w = previous ? e.previousWidth : e.drawnWidth;
        const int h = previous ? e.previousHeight : e.drawnHeight;
        if (SystemVariableGet("SYSSFG") == 0) {
            CurrentArea = AreaPair{e.areaMode, e.areaIndex};
            switch (e.rotation) {
            case 0:
                CanvasClearRect(e.x, e.y, e.x + w, e.y + h);
                break;
            case 1:
                CanvasClearRect(e.x - h, e.y, e.x, e.y + w);
                break;
            case 2:
                CanvasClearRect(e.x - w, e.y - h, e.x, e.y);
                break;
            default:
                CanvasClearRect(e.x, e.y - w, e.x + h, e.y);
                break;
            }
        }
        GraphicObjectDraw(e, true);
        e.changed = false;
    }
}

void AreaExtentsReset() {
    for (auto& table : extents)
        table.fill(AreaExtent{});
}

void AreaExtentsWiden(std::int32_t high, std::int32_t low) {
    const int area = CurrentArea.index;
    if (area < 0 || area >= kAreas) return;
    const std::int32_t origin = area * AreaPitch();
    high -= origin;
    low -= origin;
    for (int table = 0; table < 2; ++table) {
        const bool wanted = CurrentArea.mode == 0 || CurrentArea.mode == table + 1;
        if (!wanted) continue;
        AreaExtent& e = extents[static_cast<std::size_t>(table)][static_cast<std::size_t>(area)];
        e.maximum = std::max(e.maximum, high);
        e.minimum = std::min(e.minimum, low);
    }
}

std::int32_t AreaExtentsLargest() {
    std::int32_t largest = 0;
    for (const auto& e : extents[0])
        largest = std::max(largest, e.maximum);
    return largest;
}

std::int32_t AreaExtentGet(int table, int area) {
    if (table < 0 || table > 1 || area < 0 || area >= kAreas) return 0;
    return extents[static_cast<std::size_t>(table)][static_cast<std::size_t>(area)].maximum;
}

void CheckAreasDrawn() {
    // No trigger table is set by any system variable yet, so no area must be checked.
}

void ObjectListsReset() {
    ObjectListAdd(true);
    GraphicUpdateTableAdd(true);
    AreaExtentsReset();
    CurrentArea = AreaPair{};
}

} // namespace vazi::emu
