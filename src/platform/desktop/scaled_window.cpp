#include "platform/desktop/scaled_window.h"

#include "platform/desktop/window_input.h"
#include "platform/desktop/window_size.h"
#include "platform/picture_scale.h"
#include "platform/screenshot_name.h"
#include "sprite/sprite.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <raylib.h>
#include <rlgl.h>

#include <cstdlib>
#include <cstring>

namespace {

GLFWwindow* window = nullptr;
// The game's picture, drawn each frame, then shown enlarged; none until the
// window is first enlarged
RenderTexture2D picture{};
PicturePlace place{1, 0, 0};
bool fullscreen = false;
// The window's place and size before fullscreen, to go back to
WindowArea windowed;

// ---------------------------------------------------------------- the window's size
// A Wayland compositor places every window itself and tells no client where:
// GLFW warns a game that asks or moves its window there
bool windowsHavePlaces() {
    return glfwGetPlatform() != GLFW_PLATFORM_WAYLAND;
}

// The monitor under the window's centre; on Wayland, where no window knows its
// place, the compositor's first
GLFWmonitor* windowsMonitor() {
    if (!windowsHavePlaces())
        return glfwGetPrimaryMonitor();
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    const int current = GetCurrentMonitor();
    return current >= 0 && current < count ? monitors[current] : glfwGetPrimaryMonitor();
}

float contentScale() {
    float scaleX = 1;
    float scaleY = 1;
    glfwGetWindowContentScale(window, &scaleX, &scaleY);
    return scaleX;
}

WindowArea workArea() {
    WindowArea area;
    glfwGetMonitorWorkarea(windowsMonitor(), &area.x, &area.y, &area.width, &area.height);
    return area;
}

WindowArea windowArea() {
    WindowArea area;
    if (windowsHavePlaces())
        glfwGetWindowPos(window, &area.x, &area.y);
    glfwGetWindowSize(window, &area.width, &area.height);
    return area;
}

void setWindowArea(WindowArea area) {
    glfwSetWindowSize(window, area.width, area.height);
    if (windowsHavePlaces())
        glfwSetWindowPos(window, area.x, area.y);
}

WindowSizing sizing{{contentScale, framebufferScale, workArea, windowArea, setWindowArea}};

void scaleChanged(GLFWwindow*, float, float) {
    sizing.scaleChanged();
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
    const char* name = nextScreenshotName();
    if (ExportImage(image, name))
        TraceLog(LOG_INFO, "SYSTEM: [%s] Screenshot taken successfully", name);
    else
        TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot could not be saved", name);
    UnloadImage(image);
}

} // namespace

void chooseWindowSystem() {
    const auto set = [](const char* name, const char* value) {
        const char* now = std::getenv(name);
        return now != nullptr && *now != '\0' && (value == nullptr || std::strcmp(now, value) == 0);
    };
    // Where GLFW has no X11 (Windows) it has its own, and no choice to make
    if (!glfwPlatformSupported(GLFW_PLATFORM_X11))
        return;
    // A Wayland desktop names its socket for its programs. Without the name
    // GLFW would look for one by its default name, and libwayland then
    // complains on the standard error where no session folder is set
    if (set("CELLDASH_X11", "1") || !set("WAYLAND_DISPLAY", nullptr))
        glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
}

double framebufferScale() {
    int width = 0;
    int framebufferWidth = 0;
    glfwGetWindowSize(window, &width, nullptr);
    glfwGetFramebufferSize(window, &framebufferWidth, nullptr);
    return width > 0 && framebufferWidth > 0 ? static_cast<double>(framebufferWidth) / width : 1;
}

void showAtScale() {
    window = glfwGetCurrentContext();
    takeWindowInput();
    glfwSetWindowContentScaleCallback(window, scaleChanged);
    sizing.opened();
}

void toggleFullscreen() {
    if (!fullscreen) {
        windowed = windowArea();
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
    if (fullscreenAsked())
        toggleFullscreen();
    sizing.beforeFrame(fullscreen);
    const PicturePlace now = centredPicture(GetRenderWidth(), GetRenderHeight());
    if (now.multiple != place.multiple || now.left != place.left || now.top != place.top) {
        place = now;
        pictureMovedTo(place);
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
    passDrawn();
    EndDrawing();
    inputRead();
    // The picture shown when F12 was pressed, as raylib's own screenshot took it
    if (screenshotAsked())
        saveScreenshot(straight);
}

void closeScaledWindow() {
    if (picture.id != 0)
        UnloadRenderTexture(picture);
}
