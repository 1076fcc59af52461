#include "platform/picture_scale.h"

#include "sprite/sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Room for the rounding of a page's CSS size times its device pixel ratio,
// which may fall a hair short of a whole multiple: 1706.6666 x 0.75 holds 1
constexpr double roundingRoom = 1e-6; // multiples

} // namespace

int fittingMultiple(double spaceWidth, double spaceHeight) {
    const double fits = std::min(spaceWidth / windowWidth, spaceHeight / windowHeight);
    return std::max(0, static_cast<int>(std::floor(fits + roundingRoom)));
}

int windowMultiple(float contentScale, int workWidth, int workHeight) {
    const int scaled = static_cast<int>(std::floor(contentScale));
    return std::max(1, std::min(scaled, fittingMultiple(workWidth, workHeight)));
}

WindowSize windowSizeFor(int deviceWidth, int deviceHeight, double framebufferScale) {
    const auto across = [framebufferScale](int device) {
        return static_cast<int>(std::ceil(device / framebufferScale - roundingRoom));
    };
    return {across(deviceWidth), across(deviceHeight)};
}

PicturePlace centredPicture(int screenWidth, int screenHeight) {
    const int multiple = std::max(1, fittingMultiple(screenWidth, screenHeight));
    return {multiple, (screenWidth - windowWidth * multiple) / 2,
            (screenHeight - windowHeight * multiple) / 2};
}

int gamePixel(double devicePixel, int pictureEdge, int multiple) {
    return static_cast<int>(std::floor((devicePixel - pictureEdge) / multiple));
}
