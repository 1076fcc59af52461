/*
 * Holds a picture file's pixels in a raylib Image that one object owns and frees, with checked
 * access to single pixels and a count of differences between two pictures.
 */
#include "screenshot.h"

#include "process.h"

#include <string>

namespace e2e {

namespace fs = std::filesystem;

Screenshot::Screenshot(const fs::path& file) : file_(file) {
    SetTraceLogLevel(LOG_WARNING);
    image_ = LoadImage(file.c_str());
    if (image_.data == nullptr) {
        fail("cannot read the screenshot " + file.string());
    }
}

Screenshot::Screenshot(Screenshot&& other) noexcept : file_(other.file_), image_(other.image_) {
    // Without this both destructors would unload the same pixels.
    other.image_ = Image{};
}

Screenshot::~Screenshot() {
    if (image_.data != nullptr) {
        UnloadImage(image_);
    }
}

Color Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
        fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside " +
             file_.filename().string());
    }
    return GetImageColor(image_, x, y);
}

long differingPixels(const Screenshot& a, const Screenshot& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        // Widened before multiplying, so the product is computed as long.
        return static_cast<long>(a.width()) * a.height();
    }
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.at(x, y), q = b.at(x, y);
            // The conditional takes in the whole || chain, so a pixel counts once however many
            // channels differ.
            differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a ? 1 : 0;
        }
    }
    return differing;
}

} // namespace e2e
