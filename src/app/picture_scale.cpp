#include "app/picture_scale.h"

#include "sprite/sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Room for the rounding of a page's CSS size times its device pixel ratio:
// 1706.6666 device pixels wide still hold 1706
constexpr double roundingRoom = 1e-6; // device pixels

} // namespace

int fittingMultiple(double spaceWidth, double spaceHeight) {
    const double across = (spaceWidth + roundingRoom) / windowWidth;
    const double down = (spaceHeight + roundingRoom) / windowHeight;
    return std::max(0, static_cast<int>(std::floor(std::min(across, down))));
}

int windowMultiple(float contentScale, int workWidth, int workHeight) {
    const int scaled = static_cast<int>(std::floor(contentScale));
    return std::max(1, std::min(scaled, fittingMultiple(workWidth, workHeight)));
}

PicturePlace centredPicture(int screenWidth, int screenHeight) {
    const int multiple = std::max(1, fittingMultiple(screenWidth, screenHeight));
    return {multiple, (screenWidth - windowWidth * multiple) / 2,
            (screenHeight - windowHeight * multiple) / 2};
}

int gamePixel(double devicePixel, int pictureEdge, int multiple) {
    return static_cast<int>(std::floor((devicePixel - pictureEdge) / multiple));
}
