// Every logic test starts from a fresh World and a fresh raylib stand-in
#pragma once

#include "app/world.h"
#include "rules/play_turn.h"
#include "raylib_double.h"

#include <gtest/gtest.h>

#include <cstdlib>

// A whole play turn in a frame of its own, with the prisoner's and the door's
// boxes taken before it, as the game screen takes them
inline void playOneTurn() {
    playerBox = player.hitbox();
    doorBox = door.hitbox();
    BeginDrawing();
    playTurn();
    EndDrawing();
}

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rldouble::reset();
        startWorld();
        std::srand(1);
    }
};

// Texture draws of one frame, in order
inline std::vector<rldouble::Draw> textureDraws(const std::vector<rldouble::Draw>& all) {
    std::vector<rldouble::Draw> out;
    for (const auto& d : all)
        if (d.kind == rldouble::Draw::Texture)
            out.push_back(d);
    return out;
}

// A text draw with these words, top-left corner and font size
inline void expectText(const rldouble::Draw& d, const std::string& text, int x, int y, int size) {
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.x, x);
    EXPECT_EQ(d.y, y);
    EXPECT_EQ(d.size, size);
}

inline Texture2D fakeTexture(unsigned id) {
    Texture2D t{};
    t.id = id;
    return t;
}
