// The desktop window around the game's picture. The game draws its 960 x 540
// picture as ever; here it is shown at the window's whole multiple (from the
// monitor's content scale), or fullscreen at the largest multiple that fits,
// centred on black. The pointer reaches the game on whole game pixels, and F12
// saves the game's own picture, whatever the scale
#pragma once

// After the window opens: sizes it for its monitor's scale and stands in front
// of raylib for the keys F11, Alt+Enter and F12 and for the pointer
void showAtScale();
// One frame: the picture that draw paints, shown at the window's multiple;
// a fullscreen toggle or a screenshot asked for since the last frame is done
void scaledFramePass(void (*draw)());
// F11 and Alt+Enter: borderless fullscreen on the window's monitor, without a
// change of video mode, or back to the window at its size and place
void toggleFullscreen();
// Puts the pointer on a game pixel, as a real pointer over that pixel would:
// for input that stands in for the pointer (a pad's press on a button)
void pointAtGamePixel(double x, double y);
// A key held down now that this window keeps from raylib (F11, Alt+Enter's
// Enter, F12), so that a record of the input each pass saw can list it
bool keptFromRaylib(int key);
// Before the window closes: frees the picture
void closeScaledWindow();
