/*
 * Flips each frame of a sprite sheet left to right inside its own cell, so the frames keep their
 * order.
 */
#include "pictures.h"
#include "pixel_grid.h"

#include <stdexcept>

namespace art {

Image mirrorFrames(const Image& sheet, int frameWidth) {
    if (frameWidth <= 0 || sheet.width % frameWidth != 0) {
        throw std::runtime_error("a sheet must hold whole frames to be mirrored");
    }
    Image mirrored = blankImage(sheet.width, sheet.height);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const int cellLeft = x - x % frameWidth;
            const int inCell = x % frameWidth;
            // With 60-pixel frames, x = 65 gives cellLeft 60 and inCell 5, so it lands at 114.
            putPixel(mirrored, cellLeft + frameWidth - 1 - inCell, y, getPixel(sheet, x, y));
        }
    }
    return mirrored;
}

} // namespace art
