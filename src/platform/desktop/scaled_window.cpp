#include "platform/desktop/scaled_window.h"

#include "platform/held_releases.h"
#include "platform/picture_scale.h"
#include "sprite/sprite.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <raylib.h>
#include <rlgl.h>

#include <array>
#include <cstddef>

namespace {

struct WindowArea {
    int x = 0, y = 0, width = 0, height = 0; // screen coordinates
};

GLFWwindow* window = nullptr;
// The game's picture, drawn each frame, then shown enlarged; none until the
// window is first enlarged
RenderTexture2D picture{};
PicturePlace place{1, 0, 0};
bool fullscreen = false;
// The window's place and size before fullscreen, to go back to
WindowArea windowed;
// Asked for by the keys, done between frames
bool toggleAsked = false;
bool rescaleAsked = false;
bool screenshotAsked = false;
// Numbered from 0 in each run, as raylib numbers its own screenshots
int screenshotCount = 0;

GLFWkeyfun raylibKey = nullptr;
// The presses kept from raylib, down until their release comes
std::array<bool, GLFW_KEY_LAST + 1> keptDown{};

void keep(int key, bool down) {
    if (key >= 0 && key <= GLFW_KEY_LAST)
        keptDown[static_cast<std::size_t>(key)] = down;
}
GLFWcursorposfun raylibPointer = nullptr;
GLFWmousebuttonfun raylibButton = nullptr;
// A tap whose press and release are read together, between two passes (a
// touchpad's tap, a quick key), waits for a pass to see it down
HeldReleases heldKeys;
HeldReleases heldButtons;
// A pass has been drawn since raylib last read its input
bool passOver = false;

// ---------------------------------------------------------------- input, in front of raylib's
bool isFullscreenKey(int key, int mods) {
    return key == GLFW_KEY_F11 ||
           ((key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) && (mods & GLFW_MOD_ALT) != 0);
}

void releaseKey(int key) {
    raylibKey(window, key, 0, GLFW_RELEASE, 0);
}

void releaseButton(int button) {
    raylibButton(window, button, GLFW_RELEASE, 0);
}

// raylib keeps the pass's input as the previous pass's before it reads the
// events that came since (in EndDrawing): the releases held for that pass go
// to raylib after that, with the first event read or once all are read, so
// that the next pass sees them as releases
void releasesAfterPass() {
    if (!passOver)
        return;
    passOver = false;
    heldKeys.passRan(releaseKey);
    heldButtons.passRan(releaseButton);
}

// raylib would save the window's own pixels at every F12: the press stays here
void keyArrived(GLFWwindow* w, int key, int scancode, int action, int mods) {
    releasesAfterPass();
    if (action == GLFW_RELEASE)
        keep(key, false);
    if (action == GLFW_PRESS && isFullscreenKey(key, mods)) {
        toggleAsked = true;
        keep(key, true);
        return;
    }
    if (action == GLFW_PRESS && key == GLFW_KEY_F12) {
        screenshotAsked = true;
        keep(key, true);
        return;
    }
    if (heldKeys.letThrough(key, action))
        raylibKey(w, key, scancode, action, mods);
}

void buttonArrived(GLFWwindow* w, int button, int action, int mods) {
    releasesAfterPass();
    if (heldButtons.letThrough(button, action))
        raylibButton(w, button, action, mods);
}

void pointerMoved(GLFWwindow*, double x, double y) {
    pointAtGamePixel(gamePixel(x, place.left, place.multiple),
                     gamePixel(y, place.top, place.multiple));
}

// A pointer that stood still while the picture moved under it is now over another game pixel
void pointerAgain() {
    double x = 0;
    double y = 0;
    glfwGetCursorPos(window, &x, &y);
    pointerMoved(window, x, y);
}

void scaleChanged(GLFWwindow*, float, float) {
    rescaleAsked = true;
}

// ---------------------------------------------------------------- the window's size
GLFWmonitor* windowsMonitor() {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    const int current = GetCurrentMonitor();
    return current >= 0 && current < count ? monitors[current] : glfwGetPrimaryMonitor();
}

WindowArea workArea(GLFWmonitor* monitor) {
    WindowArea area;
    glfwGetMonitorWorkarea(monitor, &area.x, &area.y, &area.width, &area.height);
    return area;
}

// The window's multiple for the monitor it is on; centred on the monitor at the
// start, and about its own centre when it moves to a monitor of another scale
void sizeForScale(bool centreOnMonitor) {
    float scaleX = 1;
    float scaleY = 1;
    glfwGetWindowContentScale(window, &scaleX, &scaleY);
    const WindowArea work = workArea(windowsMonitor());
    const int multiple = windowMultiple(scaleX, work.width, work.height);
    WindowArea now;
    glfwGetWindowPos(window, &now.x, &now.y);
    glfwGetWindowSize(window, &now.width, &now.height);
    const int width = windowWidth * multiple;
    const int height = windowHeight * multiple;
    if (width == now.width && height == now.height)
        return;
    glfwSetWindowSize(window, width, height);
    if (centreOnMonitor)
        glfwSetWindowPos(window, work.x + (work.width - width) / 2,
                         work.y + (work.height - height) / 2);
    else
        glfwSetWindowPos(window, now.x + (now.width - width) / 2,
                         now.y + (now.height - height) / 2);
}

// ---------------------------------------------------------------- the frame
// The picture's top row first in the texture's memory, as a window's pixels are
// kept: the rasterizer then decides each edge that falls exactly on a pixel's
// centre (the score's letters at 2.5 times the font's size) as it does in the
// window, so the picture is the very one that a window drawn into shows. Upside
// down, the quads face away, so none may be culled for it
void drawTopRowFirst() {
    rlDrawRenderBatchActive();
    rlMatrixMode(RL_PROJECTION);
    rlLoadIdentity();
    rlOrtho(0, windowWidth, 0, windowHeight, 0, 1);
    rlMatrixMode(RL_MODELVIEW);
    rlLoadIdentity();
    rlDisableBackfaceCulling();
}

// A window of the picture's own size shows it as drawn, straight onto the
// window: nothing to enlarge, nothing to pay for it
bool unscaled() {
    return place.multiple == 1 && place.left == 0 && place.top == 0 &&
           GetRenderWidth() == windowWidth && GetRenderHeight() == windowHeight;
}

void showPicture() {
    // Black only where the picture leaves room (fullscreen)
    if (place.left > 0 || place.top > 0)
        ClearBackground(BLACK);
    const Rectangle whole{0, 0, static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
    const Rectangle shown{static_cast<float>(place.left), static_cast<float>(place.top),
                          static_cast<float>(windowWidth * place.multiple),
                          static_cast<float>(windowHeight * place.multiple)};
    // The picture's colours as they are: its alpha, worn down by the sprites'
    // blending, must not let the black through
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    DrawTexturePro(picture.texture, whole, shown, Vector2{0, 0}, 0, WHITE);
    EndBlendMode();
}

void saveScreenshot(bool fromWindow) {
    Image image = fromWindow ? LoadImageFromScreen() : LoadImageFromTexture(picture.texture);
    // Opaque, as raylib's screenshots of the window are
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8);
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const char* name = TextFormat("screenshot%03i.png", screenshotCount++);
    if (ExportImage(image, name))
        TraceLog(LOG_INFO, "SYSTEM: [%s] Screenshot taken successfully", name);
    else
        TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot could not be saved", name);
    UnloadImage(image);
}

} // namespace

void showAtScale() {
    window = glfwGetCurrentContext();
    raylibKey = glfwSetKeyCallback(window, keyArrived);
    raylibPointer = glfwSetCursorPosCallback(window, pointerMoved);
    raylibButton = glfwSetMouseButtonCallback(window, buttonArrived);
    glfwSetWindowContentScaleCallback(window, scaleChanged);
    sizeForScale(true);
}

void toggleFullscreen() {
    if (!fullscreen) {
        glfwGetWindowPos(window, &windowed.x, &windowed.y);
        glfwGetWindowSize(window, &windowed.width, &windowed.height);
        GLFWmonitor* monitor = windowsMonitor();
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        // A monitor that went away as the key was pressed: the window stays
        if (mode == nullptr)
            return;
        // The monitor's own mode: no change of video mode
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window, nullptr, windowed.x, windowed.y, windowed.width,
                             windowed.height, GLFW_DONT_CARE);
    }
    fullscreen = !fullscreen;
}

void scaledFramePass(void (*draw)()) {
    if (toggleAsked)
        toggleFullscreen();
    if (rescaleAsked && !fullscreen)
        sizeForScale(false);
    toggleAsked = rescaleAsked = false;
    const PicturePlace now = centredPicture(GetRenderWidth(), GetRenderHeight());
    if (now.multiple != place.multiple || now.left != place.left || now.top != place.top) {
        place = now;
        pointerAgain();
    }
    const bool straight = unscaled();
    BeginDrawing();
    if (straight) {
        draw();
    } else {
        // Made when first enlarged: a window at 1x starts as fast as ever
        if (picture.id == 0) {
            picture = LoadRenderTexture(windowWidth, windowHeight);
            SetTextureFilter(picture.texture, TEXTURE_FILTER_POINT);
        }
        BeginTextureMode(picture);
        drawTopRowFirst();
        draw();
        EndTextureMode();
        rlEnableBackfaceCulling();
        showPicture();
    }
    passOver = true;
    EndDrawing();
    releasesAfterPass();
    // The picture shown when F12 was pressed, as raylib's own screenshot took it
    if (screenshotAsked)
        saveScreenshot(straight);
    screenshotAsked = false;
}

void pointAtGamePixel(double x, double y) {
    raylibPointer(window, x, y);
}

bool keptFromRaylib(int key) {
    return key >= 0 && key <= GLFW_KEY_LAST && keptDown[static_cast<std::size_t>(key)];
}

void closeScaledWindow() {
    if (picture.id != 0)
        UnloadRenderTexture(picture);
}
