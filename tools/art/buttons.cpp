// The Play and Continue buttons. The game reacts to the pointer only over the middle half of a
// button's height, so the button is drawn there, with clear margins above and below. Hovered,
// the button rises and brightens
#include "palette.h"
#include "pictures.h"
#include "pixel_font.h"
#include "pixel_grid.h"

#include <string_view>

namespace art {

namespace {

namespace pal = palette;

struct ButtonLook {
    Color light, face, lowerFace, side;
};

const ButtonLook normalLook = {pal::buttonLight, pal::button, brighten(pal::button, -14),
                               pal::buttonShade};
const ButtonLook hoverLook = {pal::buttonHoverLight, pal::buttonHover,
                              brighten(pal::buttonHover, -14), pal::buttonHoverShade};

struct ButtonShape {
    std::string_view word;
    int frameWidth, frameHeight; // screen pixels
    int fontScale;               // cells per font pixel
    int depth;                   // cells of side shown below the face at rest
    int rise;                    // cells the face rises while hovered
    int radius;                  // cells cut off each corner
};

PixelGrid drawButtonFace(const ButtonShape& shape, bool hovered) {
    const ButtonLook& look = hovered ? hoverLook : normalLook;
    const int cellsWide = shape.frameWidth / cellScale;
    // Enough cells to cover the hover box, the middle half of the frame's height
    const int hoverHeight = shape.frameHeight / 2;
    const int cellsHigh = (hoverHeight + cellScale - 1) / cellScale;
    PixelGrid grid(cellsWide, cellsHigh);

    // Inside the outline: the face, and under it the side, seen more when the face is raised
    const int innerWidth = cellsWide - 2;
    const int faceHeight = cellsHigh - 2 - shape.depth - shape.rise;
    const int faceTop = 1 + (hovered ? 0 : shape.rise);
    const int bottom = cellsHigh - 1; // first row of the outline
    grid.fillRoundRect(1, faceTop + shape.radius, innerWidth, bottom - faceTop - shape.radius,
                       shape.radius, look.side);
    grid.fillRoundRect(1, faceTop, innerWidth, faceHeight, shape.radius, look.face);
    // The lower third of the face turns away from the light
    const int lowerBand = faceHeight / 3;
    grid.fillRoundRect(1, faceTop + faceHeight - lowerBand, innerWidth, lowerBand, shape.radius,
                       look.lowerFace);
    grid.fillRect(1 + shape.radius, faceTop + faceHeight - lowerBand, innerWidth - 2 * shape.radius,
                  1, look.face);
    grid.fillRect(1 + shape.radius, faceTop + 1, innerWidth - 2 * shape.radius, 1, look.light);

    // Two bolts at each end, like the ones on the cell doors
    for (const int boltX : {1 + shape.radius + 1, cellsWide - 1 - shape.radius - 3}) {
        for (const int boltY : {faceTop + 3, faceTop + faceHeight - 5}) {
            grid.fillRect(boltX, boltY, 2, 2, look.side);
            grid.set(boltX, boltY, look.light);
        }
    }

    // Lettering with its own contour and a shadow one cell below, centred on the face
    const int letterHeight = glyphHeight * shape.fontScale;
    PixelGrid word(wordWidth(shape.word, shape.fontScale) + 2, letterHeight + 2);
    drawWord(word, shape.word, 1, 1, shape.fontScale, pal::lettering);
    word.outline(pal::buttonEdge);
    PixelGrid shadow = word;
    shadow.recolour(look.side);
    const int wordX = (cellsWide - word.width()) / 2;
    const int wordY = faceTop + (faceHeight - word.height()) / 2;
    grid.paste(shadow, wordX, wordY + 1);
    grid.paste(word, wordX, wordY);

    grid.outline(pal::buttonEdge);
    return grid;
}

// Draws the frames side by side, hovered or not as listed
Image drawButton(const ButtonShape& shape, std::initializer_list<bool> framesHovered) {
    Image image =
        blankImage(shape.frameWidth * static_cast<int>(framesHovered.size()), shape.frameHeight);
    const int top = shape.frameHeight / 4;
    int left = 0;
    for (const bool hovered : framesHovered) {
        drawButtonFace(shape, hovered).blit(image, left, top, cellScale);
        left += shape.frameWidth;
    }
    return image;
}

} // namespace

Image drawPlayButton() {
    // The title screen shows frame 0 while the pointer is over the button
    return drawButton({"PLAY", 500, 167, 3, 3, 3, 3}, {true, false});
}

Image drawContinueButton() {
    // The game-over screen shows frame 1 while the pointer is over the button
    return drawButton({"CONTINUE", 300, 100, 2, 2, 2, 2}, {false, true});
}

} // namespace art
