// The size of the game's picture on a screen: the picture stays 960 x 540 game
// pixels and is shown at a whole multiple, each game pixel k x k device pixels,
// so the pixel art stays crisp. The desktop window and the web page both size
// the picture by these rules
#pragma once

// Where the picture lies in a window or on a screen, in device pixels
struct PicturePlace {
    int multiple; // device pixels per game pixel, across and down
    int left;     // the picture's left edge
    int top;      // the picture's top edge
};

// The largest whole multiple of the picture that fits in a space of this many
// device pixels; 0 when even the picture at its own size does not fit
int fittingMultiple(double spaceWidth, double spaceHeight);
// A window's multiple: the whole part of its monitor's content scale (1 at
// 100 %, 125 % and 150 %, 2 at 200 % and 250 %), at least 1, and never larger
// than fits the monitor's work area
int windowMultiple(float contentScale, int workWidth, int workHeight);
// A window's size in the platform's window coordinates for a size in device
// pixels. A platform that scales the framebuffer (Wayland) gives each window
// coordinate framebufferScale device pixels: the window is then that much
// smaller, rounded up so that its framebuffer holds the device size, at
// fractional scales too (640 x 360 at 150 %). Elsewhere the scale is 1
struct WindowSize {
    int width, height; // window coordinates
};
WindowSize windowSizeFor(int deviceWidth, int deviceHeight, double framebufferScale);
// The picture at the largest multiple that fits a screen, at least 1, centred
// on it (on black where it leaves room)
PicturePlace centredPicture(int screenWidth, int screenHeight);
// The game pixel under a device pixel of the window, along one axis: device
// pixels over the black border give game pixels outside the picture
int gamePixel(double devicePixel, int pictureEdge, int multiple);
