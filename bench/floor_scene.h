// The level-1 picture (or a staged level's) that the floor programs draw
// every frame: the game screen's picture with each of the game's 14 images
// loaded once, so raylib can batch the draws that share an image. The desktop
// floor (floor_picture.cpp) and the web floor (web_floor_main.cpp) differ only
// in who runs the frame loop.
#pragma once

#include <raylib.h>

#include <vector>

class FloorScene {
  public:
    // Loads the images: the window must be open. With ownTextures every cop,
    // every alert mark and every heart draws from a texture of its own, as in
    // the game, which takes raylib's batching away
    FloorScene(int level, int copCount, bool ownTextures);
    // One frame: draws the picture, then moves the cops as the game's chase
    void frame();
    // The frame in its two parts, for a loop that draws the picture elsewhere
    // first (the enlarged window): the picture, where drawing has begun
    void draw();
    // Then the cops that came near the prisoner back to their start spots
    void step();

  private:
    struct ChasingCop {
        int x, y;
    };
    int level;
    bool keyInPlay;
    long frameNumber = 0;
    std::vector<ChasingCop> cops;
    std::vector<Texture2D> copSheets, alertSheets, heartSheets;
};
