// Print areas of the printer models, in dots, and the dot pitch of the print head.
#pragma once

#include <cstdint>
#include <string>

namespace Hardware {

// The print area of a model text (upper-cased; each piece looked for anywhere in it): width
// 1280 for a "209" model, else 640; the height by the first of the letters C, S, M, L, E found.
// A model without "209" and without any of the letters leaves height as it was. Always true.
bool GetPrintAreaWithModel(const std::string& model, int16_t& width, int16_t& height);
// 12 dots to the millimetre.
double DotsToMillimetres(int16_t dots);

} // namespace Hardware
