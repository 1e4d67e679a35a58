// U V: replaces the payload of a graphic embedded in the selected format by rewriting the
// format file through "_GUTMP".
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/InterpreterState.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"

#include <array>

namespace vazi::emu::detail {

namespace {

// Copies count bytes (all that remain when count is negative) from source to target in
// 100-byte steps; false when the source ended early.
bool copyBytes(int source, int target, std::int64_t count) {
    std::array<std::uint8_t, 100> step{};
    int err = 0;
    while (count != 0) {
        const std::int64_t want = count < 0 ? 100 : std::min<std::int64_t>(100, count);
        const std::int64_t got = fs::FsRead(source, step.data(), want, err);
        if (got > 0) WriteBytes(target, step.data(), static_cast<std::size_t>(got));
        if (count > 0) count -= got;
        // A copy of all that remains keeps count negative, so a short read is its normal end. With
        // a count given, 250 goes as 100, 100 and 50, and a short read on the way means the source
        // ended early.
        if (got < want) return count <= 0;
    }
    return true;
}

std::int32_t passOverPayload(std::int32_t size) {
    state.passOver = true;
    state.payloadCount = std::max(size, 0) + 1;
    return state.payloadCount;
}

} // namespace

// Starts the new file: what precedes the graphic's fields in the old one, then the new fields and
// size. The payload arrives through payloadPiece, and GraphicUpdateFinish adds the rest.
std::int32_t GraphicUpdateStart(FieldCursor c) {
    const std::string name = ReadName10(c);
    FieldCursor nine = c;
    SkipField(c, 9);
    const std::int32_t size = std::max(ReadNumberField(c, 6), 0);
    GraphicUpdateEntry* entry = GraphicUpdateFind(name);
    if (!entry) {
        SetPrinterError(kErrorGraphicUpdate);
        return passOverPayload(size);
    }
    int err = 0;
    const int source = fs::FsOpen(state.currentFormatName, 0, fs::kTypeFormat, err);
    const int target = source >= 0 ? CreateReplacingFile(kGraphicUpdateFile, fs::kTypeFormat) : -1;
    if (source < 0 || target < 0) {
        if (source >= 0) fs::FsClose(source, err);
        if (target >= 0) fs::FsClose(target, err);
        fs::FsDelete(kGraphicUpdateFile, fs::kTypeFormat, err);
        SetPrinterError(kErrorGraphicUpdate);
        return passOverPayload(size);
    }
    if (!copyBytes(source, target, entry->position)) SetPrinterError(kErrorSourceEnded);
    WriteBytes(target, nine.p, std::min<std::size_t>(9, nine.left));
    WriteText(target, SizeLine(size));
    state.payloadCount = size + 1;
    // payloadCount runs down to 0 as bytes arrive; this copy stays for the size change in
    // GraphicUpdateFinish.
    state.updatePayload = size + 1;
    // Passes over the old nine characters, six digits and LF, 16 in all, and the old payload with
    // its ESC: position 400 and size 501 lead to 917.
    fs::FsSeek(source, entry->position + entry->size + 16, err);
    state.updateSource = source;
    state.downloadHandle = target;
    state.updateEntryName = entry->name;
    state.updateActive = true;
    return state.payloadCount;
}

// The old format file is deleted only after the rest has been copied out of it, and must be gone
// before the new one takes its name.
void GraphicUpdateFinish() {
    int err = 0;
    copyBytes(state.updateSource, state.downloadHandle, -1);
    fs::FsClose(state.updateSource, err);
    fs::FsClose(state.downloadHandle, err);
    fs::FsDelete(state.currentFormatName, fs::kTypeFormat, err);
    fs::FsRename(kGraphicUpdateFile, state.currentFormatName, fs::kTypeFormat, err);
    if (GraphicUpdateEntry* entry = GraphicUpdateFind(state.updateEntryName)) {
        ObjectListMarkChanged(state.currentFormatName, kKindInFormat, entry->position);
        // Taken before the resize, while the entry still has its old size: 501 replaced by 301
        // gives -200 for the positions that follow.
        const std::int32_t difference = state.updatePayload - entry->size;
        GraphicUpdateResize(*entry, state.updatePayload);
        ObjectListShiftPositions(entry->position, difference);
    }
    DisplayNotify(1012, 0);
    state.updateActive = false;
    state.updateSource = -1;
    state.downloadHandle = -1;
}

} // namespace vazi::emu::detail
