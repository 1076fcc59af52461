#include "platform/desktop/window_size.h"

#include <gtest/gtest.h>

#include <ostream>

bool operator==(const WindowArea& a, const WindowArea& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
std::ostream& operator<<(std::ostream& out, const WindowArea& a) {
    return out << a.width << " x " << a.height << " at " << a.x << ", " << a.y;
}

namespace {

// A window system of two monitors side by side, each of its own content scale
struct Monitor {
    float scale;
    WindowArea work;
    // Device pixels per window coordinate: 1, but on Wayland, which scales the
    // framebuffer by the monitor's scale
    double framebufferScale = 1;
};
const Monitor at100{1.0f, {0, 0, 1920, 1040}};
const Monitor at200{2.0f, {1920, 0, 3840, 2100}};
const Monitor wayland100{1.0f, {0, 0, 1920, 1080}, 1.0};
const Monitor wayland200{2.0f, {1920, 0, 3840, 2160}, 2.0};

Monitor monitor = at100; // the one the window is on
WindowArea window;
int moves = 0;

float contentScale() {
    return monitor.scale;
}
double framebufferScale() {
    return monitor.framebufferScale;
}
WindowArea workArea() {
    return monitor.work;
}
WindowArea windowArea() {
    return window;
}
void setWindow(WindowArea area) {
    window = area;
    ++moves;
}

class WindowSizingTest : public testing::Test {
  protected:
    WindowSizing sizing{{contentScale, framebufferScale, workArea, windowArea, setWindow}};

    // A window opened at the picture's own size on the 100 % monitor
    void SetUp() override {
        monitor = at100;
        window = {100, 100, 960, 540};
        moves = 0;
    }
    // The window dragged onto the other monitor, keeping its size
    void moveTo(const Monitor& other, int x, int y) {
        monitor = other;
        window.x = x;
        window.y = y;
        sizing.scaleChanged();
    }
};

TEST_F(WindowSizingTest, OpensAtItsMonitorsMultipleInTheMiddleOfItsWorkArea) {
    const struct {
        Monitor on;
        WindowArea opened;
    } cases[] = {
        // Already at its multiple: it stays where it opened
        {at100, {0, 0, 960, 540}},
        {at200, {1920 + 960, 510, 1920, 1080}},
        {{3.0f, {0, 0, 3840, 2100}}, {480, 240, 2880, 1620}},
    };
    for (const auto& c : cases) {
        monitor = c.on;
        window = {0, 0, 960, 540};
        sizing.opened();
        EXPECT_EQ(window, c.opened) << "on a monitor at " << c.on.scale;
    }
}

TEST_F(WindowSizingTest, TakesTheNewMonitorsMultipleAboutItsOwnCentreBeforeTheNextFrame) {
    moveTo(at200, 2000, 300);
    EXPECT_EQ(moves, 0) << "resized within a frame";
    sizing.beforeFrame(false);
    EXPECT_EQ(window, (WindowArea{2000 - 480, 300 - 270, 1920, 1080}));
    // And back onto the 100 % monitor
    moveTo(at100, 200, 100);
    sizing.beforeFrame(false);
    EXPECT_EQ(window, (WindowArea{200 + 480, 100 + 270, 960, 540}));
    // Nothing changed since: the window stays where the player puts it
    window.x = 50;
    sizing.beforeFrame(false);
    EXPECT_EQ(window.x, 50);
}

// Wayland sizes windows in the compositor's units, the framebuffer the scale
// times that: the picture at 2x is a 960 x 540 window at 200 %, the picture at
// 1x a 640 x 360 one at 150 %
TEST_F(WindowSizingTest, OnWaylandTheSizeIsInTheCompositorsUnits) {
    const struct {
        Monitor on;
        int width, height;
    } cases[] = {
        {wayland100, 960, 540},
        {wayland200, 960, 540},
        {{1.5f, {0, 0, 2880, 1620}, 1.5}, 640, 360},
        {{2.5f, {0, 0, 3840, 2160}, 2.5}, 768, 432},
        // Too small for 2x: the picture at 1x, in half as many units
        {{2.0f, {0, 0, 1600, 900}, 2.0}, 480, 270},
    };
    for (const auto& c : cases) {
        monitor = c.on;
        window = {0, 0, 960, 540};
        sizing.opened();
        EXPECT_EQ(window.width, c.width) << "at " << c.on.scale;
        EXPECT_EQ(window.height, c.height) << "at " << c.on.scale;
    }
    // From a 100 % monitor to a 200 % one the window keeps its 960 x 540 units,
    // which hold twice the device pixels there
    monitor = wayland100;
    window = {0, 0, 960, 540};
    moves = 0;
    moveTo(wayland200, 0, 0);
    sizing.beforeFrame(false);
    EXPECT_EQ(moves, 0) << "resized to " << window;
}

TEST_F(WindowSizingTest, AFullscreenWindowKeepsItsSize) {
    moveTo(at200, 2000, 300);
    sizing.beforeFrame(true);
    EXPECT_EQ(moves, 0);
}

} // namespace
