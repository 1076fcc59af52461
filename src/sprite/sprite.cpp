#include "sprite/sprite.h"

void Sprite::init(const char* path, float newX, float newY, float newWidth, float newHeight) {
    texture = LoadTexture(path);
    flippedTexture = LoadTexture(path);
    frame = 0;
    x = static_cast<int>(newX);
    y = static_cast<int>(newY);
    width = static_cast<int>(newWidth);
    height = static_cast<int>(newHeight);
    tint = RAYWHITE;
}

// Each test works on what the ones before it left, so for a sprite wider than
// the play area the right bound wins
void Sprite::clampToPlayArea() {
    hitEdge = false;
    if (x < playAreaLeft) {
        x = playAreaLeft;
        hitEdge = true;
    }
    if (x > playAreaRight - width) {
        x = playAreaRight - width;
        hitEdge = true;
    }
    if (y < playAreaTop) {
        y = playAreaTop;
        hitEdge = true;
    }
    if (y > playAreaBottom - height) {
        y = playAreaBottom - height;
        hitEdge = true;
    }
}

void Sprite::draw(bool skipClamp) {
    if (!skipClamp)
        clampToPlayArea();
    // Both sheets are read with the same rectangle, so the mirrored one keeps the frame order
    const Texture2D& sheet = flipped ? flippedTexture : texture;
    Rectangle source{static_cast<float>(frame * width), 0.0f, static_cast<float>(width),
                     static_cast<float>(height)};
    DrawTextureRec(sheet, source, {static_cast<float>(x), static_cast<float>(y)}, tint);
}

Rectangle Sprite::hitbox() const {
    return {static_cast<float>(x), static_cast<float>(y + height / 4), static_cast<float>(width),
            static_cast<float>(height / 2)};
}
