/*
 * Computes the window's size from its monitor and applies it through the host's functions. A scale
 * change only raises a flag, which beforeFrame turns into a resize between frames.
 */
#include "platform/desktop/window_size.h"

#include "platform/picture_scale.h"
#include "sprite/sprite.h"

WindowArea windowSize(float contentScale, const WindowArea& work, double framebufferScale) {
    const int multiple = windowMultiple(contentScale, work.width, work.height);
    const WindowSize size =
        windowSizeFor(windowWidth * multiple, windowHeight * multiple, framebufferScale);
    // The place stays 0, 0 here; resize fills it in.
    return {0, 0, size.width, size.height};
}

void WindowSizing::opened() {
    resize(true);
}

void WindowSizing::scaleChanged() {
    rescaleAsked_ = true;
}

void WindowSizing::beforeFrame(bool fullscreen) {
    if (rescaleAsked_ && !fullscreen)
        resize(false);
    // Cleared in fullscreen too, so a change noted there is not carried over to a later frame.
    rescaleAsked_ = false;
}

// Centred on the monitor at the start, and about its own centre when it moves
// to a monitor of another scale
void WindowSizing::resize(bool centreOnMonitor) {
    const WindowArea work = host_.workArea();
    const WindowArea now = host_.window();
    WindowArea next = windowSize(host_.contentScale(), work, host_.framebufferScale());
    // An unchanged size leaves the window where it stands, at opening too.
    if (next.width == now.width && next.height == now.height)
        return;
    const WindowArea& around = centreOnMonitor ? work : now;
    // Half the size difference keeps the centre: from 960 wide at x 600 to 1920 wide gives 600 +
    // (960 - 1920) / 2 = 120.
    next.x = around.x + (around.width - next.width) / 2;
    next.y = around.y + (around.height - next.height) / 2;
    host_.setWindow(next);
}
