// The one drawable object of the game: every picture on screen is a Sprite or
// derives from one. A sprite is a plain value; copies share texture handles.
#pragma once

#include <raylib.h>

// The window and the play area inside its 40-pixel margin, in pixels
constexpr int windowWidth = 960;
constexpr int windowHeight = 540;
constexpr int playAreaMargin = 40;
constexpr int playAreaLeft = playAreaMargin;
constexpr int playAreaTop = playAreaMargin;
constexpr int playAreaRight = windowWidth - playAreaMargin;   // 920
constexpr int playAreaBottom = windowHeight - playAreaMargin; // 500

class Sprite {
  public:
    bool flipped = false;       // draw from the mirrored sheet (facing left)
    Texture2D texture{};        // normal sheet
    Texture2D flippedTexture{}; // mirrored sheet, frames in the same cells
    int frame = 0;              // frame index, 0 at the sheet's left edge
    int x = 0;                  // left edge, pixels
    int y = 0;                  // top edge, pixels
    int width = 0;              // frame width, pixels
    int height = 0;             // frame height, pixels
    bool hitEdge = false;       // the last clamped draw had to move the sprite
    Color tint = RAYWHITE;

    // Loads the one image twice, once for each facing
    void init(const char* path, float x, float y, float width, float height);
    // Clamps into the play area unless skipClamp, then draws the current frame
    void draw(bool skipClamp);
    // Full width, middle half of the height
    Rectangle hitbox() const;

    void setFlippedTexture(const char* path) { flippedTexture = LoadTexture(path); }
    void setFrame(int n) { frame = n; }
    void nextFrame() { frame += 1; }
    int getFrame() const { return frame; }
    void setPosition(int newX, int newY) { x = newX, y = newY; }
    void setPosition(float newX, float newY) {
        x = static_cast<int>(newX);
        y = static_cast<int>(newY);
    }
    void moveBy(int dx, int dy) { x += dx, y += dy; }
    int getX() const { return x; }
    int getY() const { return y; }
    Vector2 getSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    void setFlipped(bool b) { flipped = b; }
    void toggleFlipped() { flipped = !flipped; }
    void setTint(Color c) { tint = c; }
    void resetTint() { tint = RAYWHITE; }

  private:
    void clampToPlayArea();
};
