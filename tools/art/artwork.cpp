#include "pictures.h"

namespace art {

namespace {

constexpr int characterFrameWidth = 60; // screen pixels, prisoner and cop alike

} // namespace

std::vector<Artwork> drawAllArtwork() {
    std::vector<Artwork> all;
    Image prisoner = drawPrisonerSheet();
    Image cop = drawCopSheet();
    // The mirrored sheets come from the normal ones, so the two facings never drift apart
    all.push_back({"newPrisoner.png", prisoner});
    all.push_back({"newPrisonerFlipped.png", mirrorFrames(prisoner, characterFrameWidth)});
    all.push_back({"newCop.png", cop});
    all.push_back({"newCopFlipped.png", mirrorFrames(cop, characterFrameWidth)});
    all.push_back({"newAlert.png", drawAlert()});
    all.push_back({"ground.png", drawGround()});
    all.push_back({"door.png", drawDoor()});
    all.push_back({"doorGreen.png", drawGreenDoor()});
    all.push_back({"lock.png", drawLock()});
    all.push_back({"key.png", drawKey()});
    all.push_back({"neweKey.png", drawKeyPrompt()});
    all.push_back({"newHeart.png", drawHeart()});
    all.push_back({"newPlay.png", drawPlayButton()});
    all.push_back({"newContinue.png", drawContinueButton()});
    return all;
}

} // namespace art
