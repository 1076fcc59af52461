// The capture's PNG, written by raylib's image writer
#include <raylib.h>

#include <vector>

bool savePng(const std::vector<unsigned char>& rgba, int width, int height, const char* file) {
    Image image{const_cast<unsigned char*>(rgba.data()), width, height, 1,
                PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    SetTraceLogLevel(LOG_WARNING);
    return ExportImage(image, file);
}
