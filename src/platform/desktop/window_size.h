// The desktop window's size: the picture at the window's whole multiple for
// its monitor's content scale, kept so when the window moves to a monitor of
// another scale. The window system is reached through a host (GLFW's in the
// game, a stand-in in the tests)
#pragma once

// A place and size in the window system's screen coordinates
struct WindowArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window's size for a monitor's content scale and work area: the
// picture's at the window's multiple (platform/picture_scale.h), in the
// window system's coordinates, where each has framebufferScale device pixels
// (more than 1 on Wayland, which scales the framebuffer)
WindowArea windowSize(float contentScale, const WindowArea& work, double framebufferScale);

// What the window's size asks of the window system
struct WindowHost {
    float (*contentScale)();            // the window's content scale now
    double (*framebufferScale)();       // device pixels per window coordinate
    WindowArea (*workArea)();           // the work area of the window's monitor
    WindowArea (*window)();             // the window's place and size
    void (*setWindow)(WindowArea area); // moves and sizes the window
};

// Keeps the window at its monitor's multiple
class WindowSizing {
  public:
    explicit WindowSizing(const WindowHost& host) : host_(host) {}
    // The window has just opened: sized for its monitor, centred on it
    void opened();
    // The window's content scale changed: it went to a monitor of another scale
    void scaleChanged();
    // Between two frames: sized again about its own centre where the scale
    // changed since the last frame; a fullscreen window keeps its size
    void beforeFrame(bool fullscreen);

  private:
    void resize(bool centreOnMonitor);
    WindowHost host_;
    bool rescaleAsked_ = false;
};
