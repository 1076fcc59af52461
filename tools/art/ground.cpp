// The yard floor: concrete slabs, quiet enough for the sprites to stand out on. The game lays
// the 303-pixel tile every 300 pixels, so the picture repeats with a period of 300: its last
// three columns and rows equal its first three, and the overlap shows no seam
#include "palette.h"
#include "pictures.h"
#include "pixel_grid.h"

#include <cstdint>

namespace art {

namespace {

namespace pal = palette;

constexpr int tileStep = 300; // screen pixels between two tiles
constexpr int tileSize = 303; // screen pixels of the image
constexpr int tileCells = tileStep / cellScale;
constexpr int slabCells = 50; // three slabs of 100 pixels across a tile

// A fixed scramble of a cell position, so the speckles come out the same on every run
std::uint32_t scramble(int x, int y, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Slabs differ a little in tone, as poured concrete does
int slabTone(int slabX, int slabY) {
    constexpr int tones[] = {-4, 0, 3, -2, 5, 1};
    return tones[scramble(slabX, slabY, 7) % (sizeof tones / sizeof tones[0])];
}

Color slabCell(int x, int y) {
    const int inX = x % slabCells;
    const int inY = y % slabCells;
    if (inX == 0 || inY == 0) {
        return pal::concreteJoint;
    }
    const Color base = brighten(pal::concrete, slabTone(x / slabCells, y / slabCells));
    // Slab edges: lit on the upper and left side of the joint, shaded on the other
    if (inX == 1 || inY == 1) {
        return brighten(base, 8);
    }
    if (inX == slabCells - 1 || inY == slabCells - 1) {
        return brighten(base, -10);
    }
    const std::uint32_t grain = scramble(x, y, 1) % 100;
    if (grain < 5) {
        return brighten(base, -9);
    }
    if (grain < 9) {
        return brighten(base, 7);
    }
    return base;
}

// Hairline cracks and worn patches, each inside one slab so none crosses a joint
struct Crack {
    int x, y; // start cell
    const char*
        way; // one step per letter: r right, d down, l left, u up, and e/f for the diagonals
};

const Crack cracks[] = {
    {8, 14, "rrfrrrfrrrrerrfffrr"}, {68, 58, "ddfdddfddrdddfdd"},  {112, 20, "rrerrrrfrrerrr"},
    {22, 122, "uueuuuruuuuluu"},    {106, 131, "rrrerrrrfrrrrer"}, {128, 88, "dfdddldd"},
};

void drawCrack(PixelGrid& floor, const Crack& crack) {
    int x = crack.x;
    int y = crack.y;
    for (const char* step = crack.way; *step != '\0'; ++step) {
        switch (*step) {
        case 'r':
            ++x;
            break;
        case 'l':
            --x;
            break;
        case 'd':
            ++y;
            break;
        case 'u':
            --y;
            break;
        case 'e':
            ++x, --y;
            break;
        case 'f':
            ++x, ++y;
            break;
        default:
            break;
        }
        floor.set(x, y, pal::concreteShade);
    }
}

struct Patch {
    int x, y, radiusX, radiusY, delta;
};

const Patch patches[] = {
    {32, 30, 9, 5, -5},
    {95, 85, 12, 6, -4},
    {130, 70, 7, 4, 4},
    {60, 130, 10, 5, -4},
};

} // namespace

Image drawGround() {
    PixelGrid floor(tileCells, tileCells);
    for (int y = 0; y < tileCells; ++y) {
        for (int x = 0; x < tileCells; ++x) {
            floor.set(x, y, slabCell(x, y));
        }
    }
    for (const Patch& patch : patches) {
        PixelGrid stain(tileCells, tileCells);
        stain.fillEllipse(patch.x, patch.y, patch.radiusX, patch.radiusY, pal::ink);
        for (int y = 0; y < tileCells; ++y) {
            for (int x = 0; x < tileCells; ++x) {
                const int inX = x % slabCells;
                const int inY = y % slabCells;
                if (!stain.isClear(x, y) && inX > 1 && inY > 1) {
                    floor.set(x, y, brighten(floor.at(x, y), patch.delta));
                }
            }
        }
    }
    for (const Crack& crack : cracks) {
        drawCrack(floor, crack);
    }

    // The tile is the 300-pixel picture repeated, cut at 303 pixels
    Image image = blankImage(tileSize, tileSize);
    for (int y = 0; y < tileSize; y += tileStep) {
        for (int x = 0; x < tileSize; x += tileStep) {
            floor.blit(image, x, y, cellScale);
        }
    }
    return image;
}

} // namespace art
