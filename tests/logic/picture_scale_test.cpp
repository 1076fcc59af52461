#include "platform/picture_scale.h"

#include <gtest/gtest.h>

namespace {

struct WindowCase {
    float contentScale;
    int workWidth, workHeight; // the monitor's work area, device pixels
    int multiple;
};
// Monitors as players have them: the percentages that desktops offer, on the
// screens they come with
const WindowCase windowCases[] = {
    {1.00f, 1920, 1040, 1},
    {1.25f, 1920, 1040, 1},
    {1.50f, 2560, 1400, 1},
    {1.75f, 3840, 2100, 1},
    {2.00f, 3840, 2100, 2},
    {2.50f, 3840, 2100, 2},
    {3.00f, 3840, 2100, 3},
    {3.50f, 5120, 2840, 3},
    {0.75f, 1920, 1040, 1},
    // A monitor too small for its scale's window keeps the window on it
    {2.00f, 1920, 1040, 1},
    {3.00f, 2560, 1400, 2},
    // Even a monitor smaller than the picture gets the picture at its own size
    {1.00f, 800, 600, 1},
    // Moved from a 200 % monitor to a 100 % one and back again
    {1.00f, 2560, 1400, 1},
    {2.00f, 3840, 2100, 2}};

TEST(PictureScaleTest, WindowTakesTheWholePartOfItsMonitorsScaleThatFits) {
    for (const WindowCase& c : windowCases)
        EXPECT_EQ(windowMultiple(c.contentScale, c.workWidth, c.workHeight), c.multiple)
            << "content scale " << c.contentScale << " on " << c.workWidth << " x " << c.workHeight;
}

// The window's size in window coordinates holds the device size in its
// framebuffer as the platform scales it: a coordinate times the scale, rounded
// down (Wayland's fractional scales are n / 120)
TEST(PictureScaleTest, WindowSizeIsItsDeviceSizeOverTheFramebuffersScale) {
    struct Case {
        int deviceWidth, deviceHeight;
        double framebufferScale;
        WindowSize size;
    };
    const Case cases[] = {
        // X11 and Windows: window coordinates are device pixels
        {960, 540, 1.0, {960, 540}},
        {1920, 1080, 1.0, {1920, 1080}},
        // Wayland at whole scales
        {1920, 1080, 2.0, {960, 540}},
        {2880, 1620, 3.0, {960, 540}},
        // Wayland at fractional scales: the picture at 1x at 125 %, 150 % and 175 %, 2x at 250 %
        {960, 540, 1.25, {768, 432}},
        {960, 540, 1.5, {640, 360}},
        {960, 540, 1.75, {549, 309}},
        {1920, 1080, 2.5, {768, 432}},
        // A framebuffer scale measured as 1439 / 960 still gives the whole window
        {960, 540, 1439.0 / 960.0, {641, 361}},
        {960, 540, 1.5 + 1e-9, {640, 360}}};
    for (const Case& c : cases) {
        const WindowSize size = windowSizeFor(c.deviceWidth, c.deviceHeight, c.framebufferScale);
        EXPECT_EQ(size.width, c.size.width) << c.deviceWidth << " at " << c.framebufferScale;
        EXPECT_EQ(size.height, c.size.height) << c.deviceHeight << " at " << c.framebufferScale;
        // The framebuffer the platform gives that window holds the whole picture
        EXPECT_GE(static_cast<int>(size.width * c.framebufferScale), c.deviceWidth);
        EXPECT_GE(static_cast<int>(size.height * c.framebufferScale), c.deviceHeight);
    }
}

struct ScreenCase {
    int width, height; // device pixels
    PicturePlace place;
};
const ScreenCase screenCases[] = {
    {960, 540, {1, 0, 0}},       {1280, 720, {1, 160, 90}},   {1366, 768, {1, 203, 114}},
    {1920, 1080, {2, 0, 0}},     {1920, 1200, {2, 0, 60}},    {2560, 1440, {2, 320, 180}},
    {2560, 1080, {2, 320, 0}},   {3440, 1440, {2, 760, 180}}, {2880, 1620, {3, 0, 0}},
    {2879, 1620, {2, 479, 270}}, {3840, 2160, {4, 0, 0}},     {1080, 1920, {1, 60, 690}},
    {800, 600, {1, -80, 30}}};

TEST(PictureScaleTest, FullscreenShowsTheLargestWholeMultipleCentred) {
    for (const ScreenCase& c : screenCases) {
        const PicturePlace place = centredPicture(c.width, c.height);
        EXPECT_EQ(place.multiple, c.place.multiple) << c.width << " x " << c.height;
        EXPECT_EQ(place.left, c.place.left) << c.width << " x " << c.height;
        EXPECT_EQ(place.top, c.place.top) << c.width << " x " << c.height;
    }
}

// The page measures in CSS pixels times the device pixel ratio, which need not
// come out whole
TEST(PictureScaleTest, PageFitsWholeMultiplesOfFractionalSpaces) {
    struct Case {
        double width, height;
        int multiple;
    };
    const Case cases[] = {{1920, 1080, 2},           {1919.5, 1080, 1}, {1365.3333, 767.9999, 1},
                          {1919.9999999, 1080, 2},   {959, 540, 0},     {0, 0, 0},
                          {2880.0000001, 1620.5, 3}, {4000, 1079, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(fittingMultiple(c.width, c.height), c.multiple) << c.width << " x " << c.height;
}

TEST(PictureScaleTest, PointerStandsOnWholeGamePixels) {
    struct Case {
        double device;
        int edge, multiple;
        int game;
    };
    const Case cases[] = {
        // Every device pixel of game pixel 730 is on it, at 1x, 2x and 3x
        {730, 0, 1, 730},
        {1460, 0, 2, 730},
        {1461, 0, 2, 730},
        {1462, 0, 2, 731},
        {2192, 0, 3, 730},
        {2193, 0, 3, 731},
        // Fullscreen at 2x on 2560 x 1440: the picture starts at 320
        {320 + 1461, 320, 2, 730},
        // Over the black border, outside the picture on either side
        {319, 320, 2, -1},
        {0, 320, 2, -160},
        {320 + 1920, 320, 2, 960},
        // Between device pixels, as a pointer may report
        {1461.75, 0, 2, 730},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gamePixel(c.device, c.edge, c.multiple), c.game)
            << c.device << " at edge " << c.edge << ", x" << c.multiple;
}

} // namespace
