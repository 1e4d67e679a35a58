// The two-dimensional barcode fields: Data Matrix (type 20) and QR Code (type 22) through their
// writers into the Canvas, PDF417 (type 21) through its field drawing.
#pragma once

#include "vazi/emulator/fields/BarcodeField.h"

#include <string_view>

namespace vazi::emu {

void BarcodeMatrixDraw(std::string_view text, BarcodeFieldRecord& record);
void BarcodePdf417Draw(std::string_view text, BarcodeFieldRecord& record);

} // namespace vazi::emu
