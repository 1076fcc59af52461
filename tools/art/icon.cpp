// The desktop icon: the prisoner's head and shoulders behind cell bars
#include "palette.h"
#include "pictures.h"

namespace art {

namespace {

constexpr int iconSize = 64;            // pixels, the hicolor 64x64 size
constexpr int portraitTop = 2;          // rows of the prisoner frame above his hair
constexpr int barWidth = 4;             // pixels
constexpr int barLefts[] = {6, 22, 50}; // pixels; the face stays clear between them
constexpr int frameWidth = 60;          // the prisoner's frame, pixels

} // namespace

Image drawIcon() {
    Image icon = GenImageColor(iconSize, iconSize, palette::steelDeep);
    ImageDrawRectangle(&icon, 2, 2, iconSize - 4, iconSize - 4, palette::concrete);

    // Head and shoulders of the standing frame, centred
    Image prisoner = drawPrisonerSheet();
    Rectangle portrait{0, portraitTop, frameWidth, iconSize - 4};
    ImageDraw(&icon, prisoner, portrait,
              {2, 2, static_cast<float>(frameWidth), static_cast<float>(iconSize - 4)}, WHITE);
    UnloadImage(prisoner);

    // Bars in front of him, lit on their left edge
    for (int x : barLefts) {
        ImageDrawRectangle(&icon, x, 0, barWidth, iconSize, palette::steel);
        ImageDrawRectangle(&icon, x, 0, 1, iconSize, palette::steelLight);
        ImageDrawRectangle(&icon, x + barWidth - 1, 0, 1, iconSize, palette::steelShade);
    }
    ImageDrawRectangleLines(&icon, {0, 0, iconSize, iconSize}, 2, palette::ink);
    return icon;
}

} // namespace art
