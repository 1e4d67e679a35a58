// A stand-in for the shared library's preview, loaded by the editor tests in its place. Each
// call reads its script from the file named by BREVIK_STUB_PREVIEW: one line with the result
// and the six outputs, then optionally the path of a file copied to the bitmap path.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

extern "C" {

__attribute__((visibility("default"))) int32_t GetTheVersionDword() {
    return 60101;
}

__attribute__((visibility("default"))) int32_t
TVL_GetPreviewFromFormat_XY(const char* formatPath, const char* bitmapPath, int32_t, int16_t* width,
                            int16_t* height, int16_t* firstColumn, int16_t* lastColumn, int16_t* firstRow,
                            int16_t* lastRow) {
    const char* scriptFile = std::getenv("BREVIK_STUB_PREVIEW");
    if (!scriptFile || !formatPath || !bitmapPath) return 0;
    std::ifstream script(scriptFile);
    int32_t result = 0;
    int values[6] = {};
    script >> result >> values[0] >> values[1] >> values[2] >> values[3] >> values[4] >> values[5];
    int16_t* outputs[6] = {width, height, firstColumn, lastColumn, firstRow, lastRow};
    for (int i = 0; i < 6; ++i)
        if (outputs[i]) *outputs[i] = static_cast<int16_t>(values[i]);
    std::string picture;
    script >> picture;
    if (!picture.empty()) {
        std::ifstream in(picture, std::ios::binary);
        std::ofstream out(bitmapPath, std::ios::binary);
        out << in.rdbuf();
    }
    // The format file the editor wrote, kept for the test to read.
    std::ifstream format(formatPath, std::ios::binary);
    std::ofstream seen(std::string(scriptFile) + ".format", std::ios::binary);
    seen << format.rdbuf();
    return result;
}

__attribute__((visibility("default"))) int32_t TVL_GetPreviewFromFormat(const char*, const char*, int32_t) {
    return 0;
}
}
