#include "app/editor/Hardware.h"

#include "platform/CodePage.h"

namespace Hardware {

bool GetPrintAreaWithModel(const std::string& model, int16_t& width, int16_t& height) {
    const std::string upper = platform::toUpper(model);
    const bool series209 = upper.find("209") != std::string::npos;
    struct Letter {
        char letter;
        int16_t height209, height64;
    };
    static constexpr Letter kLetters[] = {
        {'C', 3000, 6000}, {'S', 640, 640}, {'M', 1280, 1280}, {'L', 2000, 2000}, {'E', 640, 360}};
    width = series209 ? 1280 : 640;
    for (const Letter& l : kLetters) {
        if (upper.find(l.letter) != std::string::npos) {
            height = series209 ? l.height209 : l.height64;
            return true;
        }
    }
    if (series209) height = 640;
    return true;
}

double DotsToMillimetres(int16_t dots) {
    return static_cast<double>(dots) / 12.0;
}

} // namespace Hardware
