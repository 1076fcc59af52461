// The prisoner, the cop and the cop's alert mark. Both characters are put together from the
// same kinds of parts (a head, a torso, two arms and two legs), so they walk alike; the parts
// on the far side of the body use darker colours of the same map
#include "palette.h"
#include "pictures.h"
#include "pixel_grid.h"

namespace art {

namespace {

namespace pal = palette;

// ----------------------------------------------------------------------------- limbs
// Legs: P trousers, p their shaded side, F shoe, f its sole

const PixelMap legStraight = {
    "PPPPp...", //
    "PPPPp...", //
    "PPPPp...", //
    "PPPPp...", //
    "PPPPp...", //
    "PPPPp...", //
    "PPPPp...", //
    "PPPPp...", //
    "PPPPp...", //
    "PPPPp...", //
    "FFFFFF..", //
    "FFFFFFF.", //
    "fffffff.", //
};

// Swung forward: the foot lands ahead of the hip
const PixelMap legForward = {
    "PPPPp.....", //
    "PPPPp.....", //
    ".PPPPp....", //
    ".PPPPp....", //
    "..PPPPp...", //
    "..PPPPp...", //
    "...PPPPp..", //
    "...PPPPp..", //
    "....PPPPp.", //
    "....PPPPp.", //
    "....FFFFFF", //
    "....FFFFFF", //
    "....ffffff", //
};

// Swung back: the foot pushes off behind the hip; the hip sits five cells in
const PixelMap legBack = {
    ".....PPPPp", //
    ".....PPPPp", //
    "....PPPPp.", //
    "....PPPPp.", //
    "...PPPPp..", //
    "...PPPPp..", //
    "..PPPPp...", //
    "..PPPPp...", //
    ".PPPPp....", //
    ".PPPPp....", //
    "FFFFFF....", //
    "FFFFFF....", //
    "ffffff....", //
};

// Arms: A sleeve, a its shaded side, S hand, s its shade. All three hang from the same shoulder
// cells (the fourth to seventh column of the map)

const PixelMap armHanging = {
    "...AAAa...", //
    "...AAAAa..", //
    "...AAAAa..", //
    "...AAAAa..", //
    "...AAAAa..", //
    "...AAAAa..", //
    "...AAAAa..", //
    "...AAAAa..", //
    "...aaaaa..", //
    "...SSSs...", //
    "...SSSs...", //
    "....Ss....", //
};

const PixelMap armForward = {
    "...AAAa...", //
    "...AAAAa..", //
    "...AAAAa..", //
    "....AAAAa.", //
    "....AAAAa.", //
    ".....AAAAa", //
    ".....AAAAa", //
    "......AAAa", //
    "......aaaa", //
    "......SSSs", //
    "......SSSs", //
    ".......Ss.", //
};

const PixelMap armBack = {
    "...AAAa...", //
    "...AAAAa..", //
    "...AAAAa..", //
    "..AAAAa...", //
    "..AAAAa...", //
    ".AAAAa....", //
    ".AAAAa....", //
    "AAAAa.....", //
    "aaaaa.....", //
    "SSSs......", //
    "SSSs......", //
    ".Ss.......", //
};

struct Limb {
    const PixelMap* map;
    int x; // cells from the left of the frame
};

// One frame of a walk: where each limb is and which way it swings
struct Pose {
    Limb farArm;
    Limb farLeg;
    Limb nearLeg;
    Limb nearArm;
};

// Frame 0 stands; frames 1 and 2 stride with opposite legs, each arm swinging against its leg
const Pose poses[] = {
    {{&armHanging, 8}, {&legStraight, 10}, {&legStraight, 15}, {&armHanging, 10}},
    {{&armForward, 8}, {&legBack, 7}, {&legForward, 12}, {&armBack, 10}},
    {{&armBack, 8}, {&legForward, 12}, {&legBack, 7}, {&armForward, 10}},
};

// Everything that makes one character: parts, where they sit, and the two sets of colours
struct Figure {
    PixelMap head;
    PixelMap torso;
    int headX, headY;
    int torsoX, torsoY;
    int armY, legY;
    Legend body;                 // head and torso
    Legend nearSide;             // limbs in front of the body
    Legend farSide;              // limbs behind it
    int frameWidth, frameHeight; // cells
};

PixelGrid drawFigure(const Figure& figure, const Pose& pose) {
    PixelGrid body(figure.frameWidth, figure.frameHeight);
    body.stamp(*pose.farArm.map, figure.farSide, pose.farArm.x, figure.armY);
    body.stamp(*pose.farLeg.map, figure.farSide, pose.farLeg.x, figure.legY);
    body.stamp(*pose.nearLeg.map, figure.nearSide, pose.nearLeg.x, figure.legY);
    body.stamp(figure.torso, figure.body, figure.torsoX, figure.torsoY);
    body.stamp(figure.head, figure.body, figure.headX, figure.headY);
    body.outline(pal::ink);
    // The near arm gets a contour of its own, so that it stands out against the torso
    PixelGrid nearArm(figure.frameWidth, figure.frameHeight);
    nearArm.stamp(*pose.nearArm.map, figure.nearSide, pose.nearArm.x, figure.armY);
    nearArm.outline(pal::ink);
    body.paste(nearArm, 0, 0);

    // The shadow lies under the outlined figure, so it gets no contour of its own
    PixelGrid frame(figure.frameWidth, figure.frameHeight);
    frame.fillEllipse(figure.frameWidth / 2, figure.frameHeight - 2, 9, 2, pal::floorShadow);
    frame.paste(body, 0, 0);
    return frame;
}

Image drawSheet(const Figure& figure, int frameHeightPixels) {
    const int frameWidthPixels = figure.frameWidth * cellScale;
    const int frames = static_cast<int>(sizeof poses / sizeof poses[0]);
    Image sheet = blankImage(frames * frameWidthPixels, frameHeightPixels);
    // Cells fill the frame from its bottom, so the feet stand on the frame's last row
    const int top = frameHeightPixels - figure.frameHeight * cellScale;
    for (int n = 0; n < frames; ++n) {
        drawFigure(figure, poses[n]).blit(sheet, n * frameWidthPixels, top, cellScale);
    }
    return sheet;
}

// ----------------------------------------------------------------------------- prisoner

const Figure prisoner = {
    // H hair, h its shade, S skin, s its shade, e eye, m mouth
    {
        "....HHHHHH.....", //
        "..HHHHHHHHHH...", //
        ".HHHHHHHHHHHH..", //
        ".HHHHHHHHHHHHH.", //
        "hHHHHHHHSSSSHH.", //
        "hHHHHHHSSSShhS.", //
        "hhHHHssSSSSSeS.", //
        "hhHHsSsSSSSSeSS", //
        ".hhHHssSSSSSSS.", //
        ".hhhHSSSSSSmmS.", //
        "..hhhsSSSSSSs..", //
        "....ssSSSss....", //
        ".....ssss......", //
    },
    // O jumpsuit, L its lit side, o its shade, W name tag, n its number
    {
        "...LOOOOOOOo..", //
        "..LOOOOOOOOOo.", //
        ".LLOOOOOOWOOOo", //
        "LLOOOOOOOWWOOo", //
        "LOOOOOOOOOOOOo", //
        "LOOOOOOOOWWWWo", //
        "LOOOOOOOOWnnWo", //
        "LOOOOOOOOWWWWo", //
        "LOOOOOOOOOOOOo", //
        "LOOOOOOOOOOOoo", //
        "LOOOOOOOOOOOoo", //
        "LOOOOOOOOOOOoo", //
        "oooooooooooooo", //
        "LOOOOOOOOOOOOo", //
        "LOOOOOOOOOOOOo", //
        "LOOOOOOOOOOOOo", //
        "LOOOOOOoOOOOOo", //
        "LOOOOOoooOOOOo", //
        ".OOOOOo..oOOO.", //
    },
    8,
    2, // head
    8,
    14, // torso
    16,
    32, // arms, legs
    {
        {'H', pal::hair},
        {'h', pal::hairDark},
        {'S', pal::skin},
        {'s', pal::skinShade},
        {'e', pal::eye},
        {'m', pal::mouth},
        {'O', pal::jumpsuit},
        {'L', pal::jumpsuitLight},
        {'o', pal::jumpsuitShade},
        {'W', pal::tag},
        {'n', pal::ink},
    },
    {
        {'P', pal::jumpsuit},
        {'p', pal::jumpsuitShade},
        {'F', pal::sneaker},
        {'f', pal::sneakerShade},
        {'A', pal::jumpsuit},
        {'a', pal::jumpsuitShade},
        {'S', pal::skin},
        {'s', pal::skinShade},
    },
    {
        {'P', pal::jumpsuitShade},
        {'p', pal::jumpsuitDeep},
        {'F', pal::sneakerShade},
        {'f', pal::steelDeep},
        {'A', pal::jumpsuitShade},
        {'a', pal::jumpsuitDeep},
        {'S', pal::skinShade},
        {'s', pal::skinShade},
    },
    30,
    47,
};

constexpr int prisonerFrameHeight = 94; // screen pixels

// ----------------------------------------------------------------------------- cop

const Figure cop = {
    // C cap, c its shade, k peak, G badge, S skin, s its shade, e eye, h hair, m mouth
    {
        "...CCCCCCC.....", //
        "..CCCCGGCCCC...", //
        ".CCCCCGGCCCCC..", //
        ".ccccccccccccc.", //
        "..hhhkkkkkkkkkk", //
        "..hhssSSShhhS..", //
        "..hsSsSSSSeSSS.", //
        "..hssSSSSSeSSSS", //
        "..hsSSSSSSSSSS.", //
        "...sSSSSSmmmS..", //
        "....sSSSSSss...", //
        ".....ssss......", //
    },
    // U shirt, L lit side, u shade, c collar, G badge, g its shade, B belt, b buckle, P trousers
    {
        "...LUUUUUUUu..", //
        "..LUUUUUUUUUu.", //
        ".LLUUUUUUcUUUu", //
        "LLUUUUUUUccUUu", //
        "LUUUUUUUUUUUUu", //
        "LUUUUUUUUUUGgu", //
        "LUUUUUUUUUUggu", //
        "LUUUUUUUUUUUUu", //
        "LUUUUUUUUUUUuu", //
        "LUUUUUUUUUUUuu", //
        "LUUUUUUUUUUUuu", //
        "LUUUUUUUUUUUuu", //
        "BBBBBBBBBbbBBB", //
        "BBBBBBBBBbbBBB", //
        "PPPPPPPPPPPPPp", //
        "PPPPPPPPPPPPPp", //
        "PPPPPPPpPPPPPp", //
        ".PPPPPp..pPPP.", //
    },
    8,
    1, // head
    8,
    12, // torso
    14,
    29, // arms, legs
    {
        {'C', pal::uniform},
        {'c', pal::uniformDeep},
        {'k', pal::capPeak},
        {'G', pal::gold},
        {'g', pal::goldShade},
        {'h', pal::hairDark},
        {'S', pal::skin},
        {'s', pal::skinShade},
        {'e', pal::eye},
        {'m', pal::mouth},
        {'U', pal::uniform},
        {'L', pal::uniformLight},
        {'u', pal::uniformShade},
        {'B', pal::leather},
        {'b', pal::gold},
        {'P', pal::trousers},
        {'p', pal::trousersShade},
    },
    {
        {'P', pal::trousers},
        {'p', pal::trousersShade},
        {'F', pal::leather},
        {'f', pal::capPeak},
        {'A', pal::uniform},
        {'a', pal::uniformShade},
        {'S', pal::skin},
        {'s', pal::skinShade},
    },
    {
        {'P', pal::trousersShade},
        {'p', pal::trousersDeep},
        {'F', pal::capPeak},
        {'f', pal::capPeak},
        {'A', pal::uniformShade},
        {'a', pal::uniformDeep},
        {'S', pal::skinShade},
        {'s', pal::skinShade},
    },
    30,
    43,
};

constexpr int copFrameHeight = 87; // screen pixels

// ----------------------------------------------------------------------------- alert mark

// R red, r its shade, l its highlight; the yellow rim is added around it
const PixelMap exclamation = {
    ".lRRRr.", //
    "lRRRRRr", //
    "lRRRRRr", //
    "lRRRRRr", //
    "lRRRRRr", //
    ".lRRRr.", //
    ".lRRRr.", //
    ".lRRRr.", //
    ".lRRRr.", //
    "..lRr..", //
    "..lRr..", //
    "..lRr..", //
    "..lRr..", //
    "..rrr..", //
    ".......", //
    ".......", //
    ".......", //
    "..lRr..", //
    ".lRRRr.", //
    ".lRRRr.", //
    "..rrr..", //
};

} // namespace

Image drawPrisonerSheet() {
    return drawSheet(prisoner, prisonerFrameHeight);
}

Image drawCopSheet() {
    return drawSheet(cop, copFrameHeight);
}

Image drawAlert() {
    constexpr int width = 33, height = 60; // screen pixels
    const Legend red = {{'R', pal::alarm}, {'r', pal::alarmShade}, {'l', pal::alarmLight}};
    PixelGrid mark(16, 30);
    mark.stamp(exclamation, red, 5, 2);
    mark.outline(pal::ink);
    // A yellow rim outside the contour keeps the mark readable on the dark uniforms too
    mark.outline(pal::alarmGlow);
    Image image = blankImage(width, height);
    mark.blit(image, 1, 0, cellScale);
    return image;
}

} // namespace art
