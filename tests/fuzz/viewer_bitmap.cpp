// Any bytes as the picture file of a viewer: never a memory fault; a picture that is read has a
// sensible size and can be turned.
#include "app/editor/ImageGraphics.h"
#include "support/FuzzSupport.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzsupport::writeScratchFile("in.bmp", data, size);
    const QImage picture = ImageGraphics::LoadBitmapFile(file);
    if (picture.isNull()) return 0;
    FUZZ_CHECK(picture.width() > 0 && picture.height() > 0);
    if (picture.width() <= 256 && picture.height() <= 256) {
        QImage turned(picture.height(), picture.width(), QImage::Format_RGB32);
        turned.fill(0xFFFFFFFF);
        ImageGraphics::RotatePicture(picture, turned, 90);
        FUZZ_CHECK(turned.size() == QSize(picture.height(), picture.width()));
    }
    return 0;
}
