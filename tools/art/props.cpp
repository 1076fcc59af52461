// The small things of the yard and the HUD: the cell door in two paints, the padlock and chain
// laid over it, the key, the heart of a life and the E keycap
#include "palette.h"
#include "pictures.h"
#include "pixel_grid.h"

namespace art {

namespace {

namespace pal = palette;

// ----------------------------------------------------------------------------- door

constexpr int doorWidth = 52, doorHeight = 100; // screen pixels
constexpr int doorCells = doorWidth / cellScale, doorRows = doorHeight / cellScale;

// The four tones of a door's plate, light to dark
struct Paint {
    Color light, base, shade, deep;
};

// Steel parts keep their colour whatever the paint of the plate
void drawBarredWindow(PixelGrid& door) {
    constexpr int left = 5, top = 5, width = 16, height = 13;
    door.fillRect(left, top, width, height, pal::ink);
    door.fillRect(left + 1, top + 1, width - 2, height - 2, pal::cellDark);
    // A faint glow at the bottom of the cell beyond
    door.fillRect(left + 1, top + height - 4, width - 2, 3, pal::cellDim);
    for (int bar = left + 2; bar < left + width - 1; bar += 3) {
        door.fillRect(bar, top + 1, 1, height - 2, pal::steelLight);
        door.fillRect(bar + 1, top + 1, 1, height - 2, pal::steelShade);
    }
}

void drawRivet(PixelGrid& door, int x, int y) {
    door.set(x, y, pal::steelLight);
    door.set(x + 1, y, pal::steel);
    door.set(x, y + 1, pal::steel);
    door.set(x + 1, y + 1, pal::steelDeep);
}

Image drawDoorIn(const Paint& paint) {
    PixelGrid door(doorCells, doorRows);
    const int right = doorCells - 2, bottom = doorRows - 2;
    door.fillRect(1, 1, doorCells - 2, doorRows - 2, paint.base);
    // Light from the upper left: a lit rim on the top and left, a shaded one on the right
    door.fillRect(1, 1, doorCells - 2, 1, paint.light);
    door.fillRect(1, 1, 1, doorRows - 2, paint.light);
    door.fillRect(right, 2, 1, doorRows - 3, paint.shade);
    door.fillRect(2, bottom, doorCells - 3, 1, paint.shade);

    // Lower panel, pressed into the plate: shaded above and left, lit below and right
    constexpr int panelLeft = 4, panelTop = 23, panelWidth = 18, panelHeight = 22;
    door.fillRect(panelLeft, panelTop, panelWidth, 1, paint.deep);
    door.fillRect(panelLeft, panelTop, 1, panelHeight, paint.deep);
    door.fillRect(panelLeft + 1, panelTop + panelHeight - 1, panelWidth - 1, 1, paint.light);
    door.fillRect(panelLeft + panelWidth - 1, panelTop + 1, 1, panelHeight - 1, paint.light);
    door.fillRect(panelLeft + 1, panelTop + 1, panelWidth - 2, panelHeight - 2, paint.shade);
    door.fillRect(panelLeft + 2, panelTop + 2, panelWidth - 4, panelHeight - 4, paint.base);

    drawBarredWindow(door);

    // Food hatch across the panel
    door.fillRect(8, 29, 10, 4, pal::ink);
    door.fillRect(9, 30, 8, 2, pal::steelDeep);
    door.fillRect(9, 32, 8, 1, pal::steelLight);

    // Handle and keyhole plate on the opening side
    door.fillRect(19, 36, 4, 7, pal::ink);
    door.fillRect(20, 37, 2, 5, pal::steel);
    door.set(20, 37, pal::steelLight);
    door.set(20, 39, pal::ink);
    door.set(20, 40, pal::ink);

    for (const int y : {3, 19, 46}) {
        drawRivet(door, 2, y);
        drawRivet(door, right - 2, y);
    }
    door.outline(pal::ink);

    Image image = blankImage(doorWidth, doorHeight);
    door.blit(image, 0, 0, cellScale);
    return image;
}

// ----------------------------------------------------------------------------- lock

// L lit steel, S steel, s its shade; G brass, g its shade, l its highlight, k keyhole
const PixelMap chain = {
    ".LSs.....LSs.....LSs.....LS", //
    "S...sLSSsS..sLSSsS..sLSSsS.", //
    ".SSs.....SSs.....SSs.....SS", //
};

const PixelMap padlock = {
    "...LSSSs...", //
    "..LS...Ss..", //
    ".LS.....Ss.", //
    ".S......Ss.", //
    ".S......Ss.", //
    "lGGGGGGGGGg", //
    "lGllGGGGGGg", //
    "lGlGGkkGGGg", //
    "lGGGGkkGGGg", //
    "lGGGGGkGGGg", //
    "lGGGGGkGGGg", //
    "lGGGGGGGGGg", //
    "lggggggggg.", //
};

// ----------------------------------------------------------------------------- key

// Y gold, L its highlight, y its shade
const PixelMap key = {
    "..yYYYy..................", //
    ".yYLLLYy.................", //
    "yYL...YYy................", //
    "YL.....YY................", //
    "YL.....YYLLLLLLLLLLLLLLLy", //
    "YY.....YYYYYYYYYYYYYYYYYy", //
    "yY.....YyyyyyyyyyyyyyyyYy", //
    "yYy...yYy........YYy.YYy.", //
    ".yYYYYYy.........YYy.YYy.", //
    "..yyyyy..........yyy.yyy.", //
};

// ----------------------------------------------------------------------------- heart

// R red, r its shade, l its highlight, w the shine
const PixelMap heart = {
    "..rRRR.....RRRr..", //
    ".RlwlRR...RRRRRr.", //
    "RlwwlRRR.RRRRRRRr", //
    "RlwlRRRRRRRRRRRRr", //
    "RlRRRRRRRRRRRRRRr", //
    "RRRRRRRRRRRRRRRRr", //
    "RRRRRRRRRRRRRRRrr", //
    ".RRRRRRRRRRRRRrr.", //
    "..RRRRRRRRRRRrr..", //
    "...RRRRRRRRRrr...", //
    "....RRRRRRRrr....", //
    ".....RRRRRrr.....", //
    "......RRRrr......", //
    ".......Rrr.......", //
    "........r........", //
};

// ----------------------------------------------------------------------------- E keycap

const PixelMap letterE = {
    "###", //
    "#..", //
    "##.", //
    "#..", //
    "###", //
};

constexpr int promptWidth = 25, promptHeight = 23; // screen pixels per frame

// The keycap seen from the front: a face with the letter over the side of the key. Pressed,
// the face sinks by a cell onto a shorter side and darkens
PixelGrid drawKeycap(bool pressed) {
    constexpr int cells = 11;
    constexpr int faceRows = 7, sideRows = 2;
    const int drop = pressed ? 1 : 0;
    PixelGrid cap(cells, cells);
    const int faceTop = 1 + drop;
    const Color face = pressed ? pal::keyFacePressed : pal::keyFace;
    cap.fillRect(1, faceTop + faceRows, cells - 2, sideRows - drop,
                 pressed ? pal::keySidePressed : pal::keySide);
    cap.fillRect(1, faceTop, cells - 2, faceRows, face);
    if (!pressed) {
        cap.fillRect(1, faceTop, cells - 2, 1, pal::keyLight);
    }
    cap.stamp(letterE, {{'#', pal::ink}}, 4, faceTop + 1);
    cap.outline(pal::ink);
    return cap;
}

} // namespace

Image drawDoor() {
    return drawDoorIn({pal::steelLight, pal::steel, pal::steelShade, pal::steelDeep});
}

Image drawGreenDoor() {
    return drawDoorIn({pal::paintLight, pal::paint, pal::paintShade, pal::paintDeep});
}

Image drawLock() {
    PixelGrid lock(doorCells, doorRows);
    const Legend steel = {{'L', pal::steelLight}, {'S', pal::steel}, {'s', pal::steelShade}};
    const Legend brass = {{'L', pal::steelLight}, {'S', pal::steel},     {'s', pal::steelShade},
                          {'G', pal::gold},       {'g', pal::goldShade}, {'l', pal::goldLight},
                          {'k', pal::ink}};
    // The chain runs through the door's handle, the padlock hangs in the middle
    lock.stamp(chain, steel, 0, 37);
    lock.stamp(padlock, brass, 8, 33);
    lock.outline(pal::ink);
    Image image = blankImage(doorWidth, doorHeight);
    lock.blit(image, 0, 0, cellScale);
    return image;
}

Image drawKey() {
    constexpr int width = 50, height = 22; // screen pixels
    PixelGrid grid(width / cellScale, height / cellScale);
    grid.stamp(key, {{'Y', pal::gold}, {'L', pal::goldLight}, {'y', pal::goldShade}}, 0, 0);
    grid.outline(pal::ink);
    Image image = blankImage(width, height);
    grid.blit(image, 0, 0, cellScale);
    return image;
}

Image drawHeart() {
    constexpr int size = 43; // screen pixels
    PixelGrid grid(21, 21);
    grid.stamp(
        heart,
        {{'R', pal::heart}, {'r', pal::heartShade}, {'l', pal::heartLight}, {'w', pal::shine}}, 2,
        3);
    grid.outline(pal::ink);
    Image image = blankImage(size, size);
    grid.blit(image, 0, 0, cellScale);
    return image;
}

Image drawKeyPrompt() {
    Image image = blankImage(2 * promptWidth, promptHeight);
    // Frame 0 shows the key up, frame 1 pressed; the blink between them reads as "press E"
    drawKeycap(false).blit(image, 1, 0, cellScale);
    drawKeycap(true).blit(image, promptWidth + 1, 0, cellScale);
    return image;
}

} // namespace art
