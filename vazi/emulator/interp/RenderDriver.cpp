#include "vazi/emulator/interp/RenderDriver.h"

#include "vazi/emulator/fields/BarcodeField.h"
#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/raster/GraphicDecoders.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vazi::emu {

namespace {

// The format being drawn: a W record of a graphic embedded in it reads the graphic from it.
std::string drawingFormat;

// The stored format read through a window of 290 bytes.
class FormatWindow {
  public:
    explicit FormatWindow(int file) : file_(file) { Fill(); }
    std::size_t Size() const { return fill_; }
    const std::uint8_t* Data() const { return data_.data(); }
    // File position of the window's first byte.
    std::int64_t Position() const { return position_; }
    void Consume(std::size_t n) {
        n = std::min(n, fill_);
        std::memmove(data_.data(), data_.data() + n, fill_ - n);
        fill_ -= n;
        position_ += static_cast<std::int64_t>(n);
        Fill();
    }
    // Jumps to a file position and reads a fresh window there.
    void JumpTo(std::int64_t position) {
        int err = 0;
        fill_ = 0;
        position_ = position;
        if (fs::FsSeek(file_, position, err) == 0) Fill();
    }

  private:
    void Fill() {
        int err = 0;
        const std::int64_t got =
            fs::FsRead(file_, data_.data() + fill_, static_cast<std::int64_t>(kRenderWindow - fill_), err);
        if (got > 0) fill_ += static_cast<std::size_t>(got);
    }
    int file_;
    std::array<std::uint8_t, kRenderWindow> data_{};
    std::size_t fill_ = 0;
    std::int64_t position_ = 0;
};

void readGraphicObject(FieldCursor c) {
    ObjectEntry* entry = ObjectListAdd(false);
    if (!entry) return;
    entry->name = ReadName10(c);
    entry->x = ReadNumberField(c, 4);
    entry->y = ReadNumberField(c, 4);
    entry->magnification = ReadNumberField(c, 1);
    entry->rotation = ReadNumberField(c, 1);
    entry->areaMode = CurrentArea.mode;
    entry->areaIndex = CurrentArea.index;
    if (const GraphicUpdateEntry* embedded = GraphicUpdateFind(entry->name)) {
        entry->name = PadName(TrimName(drawingFormat));
        entry->kind = kKindInFormat;
        entry->position = embedded->position;
    } else {
        entry->kind = kKindGraphicFile;
        entry->position = 14;
    }
    GraphicObjectDraw(*entry, false);
}

void readLineBox(FieldCursor c) {
    LineBoxRecord record;
    record.x = ReadNumberField(c, 4);
    record.y = ReadNumberField(c, 4);
    record.width = ReadNumberField(c, 4);
    record.height = ReadNumberField(c, 4);
    record.sideBorder = ReadNumberField(c, 4);
    record.topBorder = ReadNumberField(c, 4);
    LineBoxDraw(record);
}

// The bytes of a record from after its letter to its LF.
std::string fieldsText(FieldCursor c) {
    return ReadRestOfLine(c);
}

} // namespace

void ReadTextRecord(FieldCursor& c, TextRecord& record) {
    record = TextRecord{};
    record.fontName = ReadName10(c);
    record.x = ReadNumberField(c, 4);
    record.y = ReadNumberField(c, 4);
    record.size = ReadNumberField(c, 2);
    record.rotation = ReadNumberField(c, 1);
    record.option1 = ReadNumberField(c, 1);
    record.option2 = ReadNumberField(c, 1);
    if (c.left >= 5 && c.p[0] == 0x01) {
        c.Advance(1);
        record.widthPercent = ReadNumberField(c, 3);
        c.Advance(1);
    }
    record.text = ReadRestOfLine(c);
}

int RenderFormatFile(const std::string& formatName, int keepVariables, std::int32_t charSetOverride) {
    const std::int32_t savedCharSet = SystemVariableGet("SYSCHARSET");
    if (charSetOverride > 0) SystemVariableSetNumber("SYSCHARSET", charSetOverride);
    const auto restore = [&] { SystemVariableSetNumber("SYSCHARSET", savedCharSet); };
    VariableClockSnapshot();
    GraphicUpdateTableAdd(true);
    int err = 0;
    const int file = fs::FsOpen(TrimName(formatName), 0, fs::kTypeFormat, err);
    if (file < 0) {
        SetPrinterError(kErrorFormatNotFound);
        restore();
        return -1;
    }
    drawingFormat = formatName;
    FormatWindow window(file);
    if (window.Size() == 0) {
        fs::FsClose(file, err);
        restore();
        return -1;
    }
    DrawnAreaBounds = DrawnAreaBoundsValues{0, 2147483647, 0, 2147483647};
    ObjectListsReset();
    TextFieldPoolsReset();
    BarcodeFieldPoolTake(true);
    if (keepVariables == 0) {
        FormatVariablesClear();
        SetRequestedCount(0);
        SystemVariableSetNumber("SYSACOUNT", 0);
    }
    while (window.Size() >= 2) {
        const std::uint8_t* d = window.Data();
        const std::size_t size = window.Size();
        std::size_t at = 1;
        if (d[at] >= '0' && d[at] <= '9') ++at;
        if (at >= size || d[at] == 0) break;
        char letter = static_cast<char>(d[at]);
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        ++at;
        KeepAliveHook();
        const std::uint8_t* lf = static_cast<const std::uint8_t*>(std::memchr(d + at, '\n', size - at));
        const std::size_t end = lf ? static_cast<std::size_t>(lf - d) + 1 : size;
        FieldCursor c(d + at, end - at);
        switch (letter) {
        case 'B':
            if (BarcodeFieldRecord* record = BarcodeFieldPoolTake(false)) {
                ReadBarcodeRecord(c, *record);
                BarcodeFieldParse(ReadRestOfLine(c), *record);
            }
            break;
        case 'E':
            VariableRecord(fieldsText(c));
            break;
        case 'L':
            readLineBox(c);
            break;
        case 'Q':
            SetRequestedCount(ReadNumberField(c, 6));
            break;
        case 'T':
            TextRecordDraw(c);
            break;
        case 'W':
            readGraphicObject(c);
            break;
        case 'X': {
            const std::string name = ReadWordField(c);
            SystemVariableSet(name, ReadRestOfLine(c), 0);
            break;
        }
        case 'V': {
            const std::string name = ReadName10(c);
            SkipField(c, 9);
            const std::int32_t payload = std::max(ReadNumberField(c, 6), 0);
            // The payload is passed over always; only a size 0 or a full table leaves the
            // graphic out of the table.
            if (payload == 0)
                SetPrinterError(kErrorGraphicUpdate);
            else if (GraphicUpdateEntry* entry = GraphicUpdateTableAdd(false)) {
                entry->name = name;
                entry->size = payload + 1;
                entry->position = window.Position() + static_cast<std::int64_t>(end) - 16;
            }
            const std::size_t skip = end + static_cast<std::size_t>(payload) + 1;
            if (skip <= window.Size())
                window.Consume(skip);
            else
                window.JumpTo(window.Position() + static_cast<std::int64_t>(skip));
            continue;
        }
        case 'Y':
            ReportRecordRead(c);
            break;
        default:
            // Format defaults are not applied yet.
            break;
        }
        window.Consume(end);
    }
    fs::FsClose(file, err);
    CheckAreasDrawn();
    restore();
    return 0;
}

} // namespace vazi::emu
