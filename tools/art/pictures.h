// Every picture of the game, drawn from source, and the list of files they are saved as
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

namespace art {

// Screen pixels per cell in every picture, so all of them share one pixel size
constexpr int cellScale = 2;

// Characters (characters.cpp): three frames each, facing right
Image drawPrisonerSheet();
Image drawCopSheet();
Image drawAlert();

// The floor tile (ground.cpp)
Image drawGround();

// Small props (props.cpp)
Image drawDoor();
Image drawGreenDoor();
Image drawLock();
Image drawKey();
Image drawHeart();
Image drawKeyPrompt();

// Buttons (buttons.cpp)
Image drawPlayButton();
Image drawContinueButton();

// The desktop icon, 64 x 64 (icon.cpp); not one of the game's pictures
Image drawIcon();

// The sheet with every frame of `sheet` mirrored within its own cell, frame order kept
Image mirrorFrames(const Image& sheet, int frameWidth);

struct Artwork {
    std::string file; // file name inside the resources folder
    Image image;
};

// All 14 pictures, ready to save; the caller unloads them
std::vector<Artwork> drawAllArtwork();

} // namespace art
