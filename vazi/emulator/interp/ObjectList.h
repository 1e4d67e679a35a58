// The graphics a drawn format placed (kept so a changed graphic can be drawn again), the
// graphics embedded in the format file, and the per-area extents every canvas write widens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vazi::emu {

constexpr int kObjectListSize = 100;
constexpr int kGraphicUpdateTableSize = 100;
constexpr std::uint8_t kKindInFormat = 4;
constexpr std::uint8_t kKindGraphicFile = 6;
constexpr std::uint8_t kKindFree = 255;
constexpr std::int32_t kErrorGraphicMissing = 1038;
constexpr std::int32_t kErrorUpdateTableFull = 1039;
constexpr std::int32_t kErrorObjectListFull = 1040;
constexpr std::int32_t kErrorRotation = 1045;

struct ObjectEntry {
    std::string name; // 15 characters blank-padded
    std::uint8_t kind = kKindFree;
    bool changed = false;
    std::int64_t position = 0; // of the graphic header in the file named by name and kind
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t areaMode = 0;
    std::uint8_t areaIndex = 0;
    std::int32_t drawnWidth = 0;
    std::int32_t drawnHeight = 0;
    std::int32_t previousWidth = 0;
    std::int32_t previousHeight = 0;
    std::int32_t magnification = 0;
    std::int32_t rotation = 0;
};

struct GraphicUpdateEntry {
    std::string name;
    std::int32_t size = 0;     // stored payload size (separator included)
    std::int64_t position = 0; // of the graphic header in the selected format's file
};

// The area of the object being drawn.
struct AreaPair {
    std::uint8_t mode = 0;
    std::uint8_t index = 0;
};
extern AreaPair CurrentArea;
// Dots between area origins.
std::int32_t AreaPitch();

// reset: every entry free, count 0, null. Otherwise the next entry, or null with error 1040.
ObjectEntry* ObjectListAdd(bool reset);
ObjectEntry& ObjectListEntry(int index);
int ObjectListCount();
void ObjectListShiftPositions(std::int64_t position, std::int64_t difference);
int ObjectListMarkChanged(const std::string& name, std::uint8_t kind, std::int64_t position);

// reset: count 0 (every entry zeroed), null. Otherwise the next entry, or null with error 1039.
GraphicUpdateEntry* GraphicUpdateTableAdd(bool reset);
GraphicUpdateEntry* GraphicUpdateFind(const std::string& name);
int GraphicUpdateTableCount();
// The entry takes a new size; the entries after it move by the difference.
void GraphicUpdateResize(GraphicUpdateEntry& entry, std::int32_t newSize);

// Draws one entry (redraw: the drawn size moves to the previous one first).
void GraphicObjectDraw(ObjectEntry& entry, bool redraw);
// Clears and draws again every entry marked changed.
void RedrawChangedObjects();

void AreaExtentsReset();
void AreaExtentsWiden(std::int32_t high, std::int32_t low);
std::int32_t AreaExtentsLargest();
std::int32_t AreaExtentGet(int table, int area);
// After the last record of a format: every area the trigger table names must hold a drawing.
void CheckAreasDrawn();

// Everything of this file back to its start state.
void ObjectListsReset();

} // namespace vazi::emu
