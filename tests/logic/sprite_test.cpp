/*
 * Checks the drawing, clamping and geometry shared by the game's sprites. Most tests fill a
 * Sprite's fields by hand, call one operation and read back both the fields and the draw that the
 * raylib double logged. The flag given to draw() decides whether the position is clamped first:
 * false clamps and records the result in hitEdge, true draws the sprite where it stands. The
 * double's log grows until it is reset, so tests that count draws reset it first.
 */
#include "world_fixture.h"

#include "sprite/sprite.h"

namespace {

// Sets the fields directly and skips init(), so no image is loaded and the position is not touched
// before the test.
Sprite spriteAt(int x, int y, int w, int h) {
    Sprite s;
    s.x = x, s.y = y, s.width = w, s.height = h;
    return s;
}

struct ClampCase {
    const char* name;
    int x, y, w, h;
    int wantX, wantY;
    bool wantHitEdge;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.name;
}

class SpriteClamp : public ::testing::TestWithParam<ClampCase> {
  protected:
    void SetUp() override { rldouble::reset(); }
};

// The logged position must equal the clamped one, which shows that the clamp runs before the draw
// and not after it.
TEST_P(SpriteClamp, PullsIntoThePlayAreaAndRecordsIt) {
    const ClampCase& c = GetParam();
    Sprite s = spriteAt(c.x, c.y, c.w, c.h);
    s.hitEdge = !c.wantHitEdge; // the draw must overwrite what was there
    s.draw(false);
    EXPECT_EQ(s.x, c.wantX);
    EXPECT_EQ(s.y, c.wantY);
    EXPECT_EQ(s.hitEdge, c.wantHitEdge);
    ASSERT_EQ(rldouble::draws().size(), 1u);
    EXPECT_FLOAT_EQ(rldouble::draws()[0].position.x, static_cast<float>(c.wantX));
    EXPECT_FLOAT_EQ(rldouble::draws()[0].position.y, static_cast<float>(c.wantY));
}

// Far bounds are 920 - width and 500 - height. A sprite too big for the area has a far bound short
// of the margin, and the far bound wins: width 900 gives 920 - 900 = 20, so x ends at 20 and not
// 40; height 470 gives y 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteClamp,
    ::testing::Values(ClampCase{"leftOfMargin", 39, 100, 60, 94, 40, 100, true},
                      ClampCase{"topLeftCorner", 40, 40, 60, 94, 40, 40, false},
                      ClampCase{"rightLimit", 860, 100, 60, 94, 860, 100, false},
                      ClampCase{"pastRight", 861, 100, 60, 94, 860, 100, true},
                      ClampCase{"bottomLimit", 100, 406, 60, 94, 100, 406, false},
                      ClampCase{"pastBottom", 100, 407, 60, 94, 100, 406, true},
                      ClampCase{"aboveMargin", 100, 39, 60, 94, 100, 40, true},
                      ClampCase{"outOnBothAxes", -20, 600, 60, 94, 40, 406, true},
                      ClampCase{"pastTopLeft", -5, -5, 60, 94, 40, 40, true},
                      ClampCase{"pastTopRight", 900, 10, 60, 94, 860, 40, true},
                      ClampCase{"pastBottomRight", 900, 450, 60, 94, 860, 406, true},
                      // The far bounds follow the sprite's own size
                      ClampCase{"doorAtFarLimits", 868, 400, 52, 100, 868, 400, false},
                      ClampCase{"doorPastFarLimits", 869, 401, 52, 100, 868, 400, true},
                      ClampCase{"widerThanPlayArea", 10, 100, 900, 10, 20, 100, true},
                      ClampCase{"tallerThanPlayArea", 100, 10, 10, 470, 100, 30, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteDraw, UnclampedDrawLeavesPositionAndHitEdge) {
    // Both old values are tried, since a draw that wrote a fixed hitEdge would match one of them.
    for (bool hitBefore : {true, false}) {
        rldouble::reset();
        Sprite s = spriteAt(-5, -5, 60, 94);
        s.hitEdge = hitBefore;
        s.draw(true);
        EXPECT_EQ(s.x, -5);
        EXPECT_EQ(s.y, -5);
        EXPECT_EQ(s.hitEdge, hitBefore);
        ASSERT_EQ(rldouble::draws().size(), 1u);
        EXPECT_FLOAT_EQ(rldouble::draws()[0].position.x, -5.0f);
    }
}

// Frames lie side by side in a sheet, so frame 2 of a 60 wide sprite starts at 2 * 60 = 120.
// Facing picks the other texture and leaves the source rectangle as it is.
TEST(SpriteDraw, SourceRectangleFollowsFrameOnEitherSheet) {
    rldouble::reset();
    Sprite s = spriteAt(100, 100, 60, 87);
    s.texture = fakeTexture(7);
    s.flippedTexture = fakeTexture(8);
    s.frame = 2;
    for (bool flipped : {false, true}) {
        s.flipped = flipped;
        s.draw(true);
    }
    const auto& d = rldouble::draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].textureId, 7u);
    EXPECT_EQ(d[1].textureId, 8u);
    for (const auto& draw : d) {
        EXPECT_FLOAT_EQ(draw.source.x, 120.0f);
        EXPECT_FLOAT_EQ(draw.source.y, 0.0f);
        EXPECT_FLOAT_EQ(draw.source.width, 60.0f);
        EXPECT_FLOAT_EQ(draw.source.height, 87.0f);
        EXPECT_EQ(draw.tint.r, 245);
        EXPECT_EQ(draw.tint.a, 255);
    }
}

// The box starts a quarter of the height down and is half the height tall, both in whole numbers.
// For height 87 that is 87 / 4 = 21 and 87 / 2 = 43, so y 200 gives 221.
TEST(SpriteHitbox, MiddleHalfOfTheHeight) {
    struct {
        int x, y, w, h;
        Rectangle want;
    } cases[] = {
        {100, 200, 60, 94, {100, 223, 60, 47}},
        {100, 200, 60, 87, {100, 221, 60, 43}},
        {230, 230, 500, 167, {230, 271, 500, 83}},
        {300, 330, 300, 100, {300, 355, 300, 50}},
    };
    for (const auto& c : cases) {
        Rectangle box = spriteAt(c.x, c.y, c.w, c.h).hitbox();
        EXPECT_FLOAT_EQ(box.x, c.want.x);
        EXPECT_FLOAT_EQ(box.y, c.want.y);
        EXPECT_FLOAT_EQ(box.width, c.want.width);
        EXPECT_FLOAT_EQ(box.height, c.want.height);
    }
}

TEST(SpriteInit, TruncatesTowardZeroAndLoadsThePathTwice) {
    rldouble::reset();
    Sprite s;
    // A leftover frame, to show that init() goes back to 0.
    s.frame = 2;
    s.init("resources/newHeart.png", 10.9f, -1.7f, 43.9f, 43.2f);
    EXPECT_EQ(s.x, 10);
    // Truncation gives -1 from -1.7, where rounding down would give -2.
    EXPECT_EQ(s.y, -1);
    EXPECT_EQ(s.width, 43);
    EXPECT_EQ(s.height, 43);
    EXPECT_EQ(s.frame, 0);
    EXPECT_EQ(rldouble::loadCount("resources/newHeart.png"), 2);
    EXPECT_NE(s.texture.id, s.flippedTexture.id);
}

// Each operation applied twice: the second works on what the first left
TEST(SpriteSmallOperations, RepeatWithoutWrappingOrMixingAxes) {
    Sprite s = spriteAt(100, 200, 60, 87);
    s.frame = 2;
    s.nextFrame();
    s.nextFrame();
    // nextFrame() only adds one, 2 to 4 here; keeping the frame within the sheet is left to the
    // caller.
    EXPECT_EQ(s.getFrame(), 4);
    s.moveBy(3, -7);
    s.moveBy(3, -7);
    EXPECT_EQ(s.getX(), 106);
    EXPECT_EQ(s.getY(), 186);
    s.setPosition(417.9f, -0.5f);
    EXPECT_EQ(s.x, 417);
    EXPECT_EQ(s.y, 0);
    s.toggleFlipped();
    EXPECT_TRUE(s.flipped);
    s.toggleFlipped();
    EXPECT_FALSE(s.flipped);
    EXPECT_FLOAT_EQ(s.getSize().x, 60.0f);
    EXPECT_FLOAT_EQ(s.getSize().y, 87.0f);
}

TEST(SpriteInit, MissingImageStillClampsAndHasABox) {
    rldouble::reset();
    Sprite s;
    s.init("resources/no-such-image.png", 10, 10, 50, 22);
    EXPECT_EQ(s.texture.id, 0u);
    s.draw(false);
    EXPECT_EQ(s.x, 40);
    EXPECT_TRUE(s.hitEdge);
    // The box uses the size passed to init(), not the image's, and follows the clamp: y goes from
    // 10 to 40, then 40 + 22 / 4 = 45.
    EXPECT_FLOAT_EQ(s.hitbox().y, 45.0f);
}

} // namespace
