// The desktop window around the game's picture: its size and the enlarged
// picture. The game draws its 960 x 540 picture as ever; here it is shown at
// the window's whole multiple (from the monitor's content scale,
// platform/desktop/window_size.h), or fullscreen at the largest multiple that
// fits, centred on black. F12 saves the game's own picture, whatever the
// scale. The window's keys and pointer are platform/desktop/window_input.h's
#pragma once

// Before the window opens: Wayland where the desktop names its socket
// (WAYLAND_DISPLAY), X11 where it does not or where the player asks for it with
// CELLDASH_X11=1
void chooseWindowSystem();
// After the window opens: takes the window's input, and sizes the window for
// its monitor's scale
void showAtScale();
// Device pixels for each of the window system's coordinates: more than 1 where
// it scales the framebuffer (Wayland at 200 %: 2)
double framebufferScale();
// One frame: the picture that draw paints, shown at the window's multiple;
// a fullscreen toggle or a screenshot asked for since the last frame is done
void scaledFramePass(void (*draw)());
// F11 and Alt+Enter: borderless fullscreen on the window's monitor, without a
// change of video mode, or back to the window at its size and place
void toggleFullscreen();
// Before the window closes: frees the picture
void closeScaledWindow();
