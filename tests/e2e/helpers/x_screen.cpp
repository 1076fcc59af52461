// The test's X server as a desktop would set it and as a player would see it:
//
//   e2e-x-screen resources TEXT   the server's resources (as xrdb loads them),
//                                 read by every program that connects after
//   e2e-x-screen capture FILE     the whole X screen saved as a PNG
//
// The resources stay for as long as the server runs only when it was started
// with -noreset; otherwise it drops them when its last client leaves.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// In a file of its own: raylib's names and Xlib's clash
bool savePng(const std::vector<unsigned char>& rgba, int width, int height, const char* file);

namespace {

int setResources(Display* display, const char* text) {
    const Window root = DefaultRootWindow(display);
    XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text),
                    static_cast<int>(std::strlen(text)));
    XSync(display, False);
    return 0;
}

// The mask's lowest set bit: where the channel starts in the pixel
unsigned channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<unsigned>((pixel >> shift) & mask);
}

int capture(Display* display, const char* file) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* shot = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) {
        std::fprintf(stderr, "e2e-x-screen: cannot read the screen\n");
        return 1;
    }
    std::vector<unsigned char> rgba(static_cast<std::size_t>(shot->width * shot->height) * 4);
    for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            unsigned char* out = &rgba[static_cast<std::size_t>(y * shot->width + x) * 4];
            out[0] = static_cast<unsigned char>(channel(pixel, shot->red_mask));
            out[1] = static_cast<unsigned char>(channel(pixel, shot->green_mask));
            out[2] = static_cast<unsigned char>(channel(pixel, shot->blue_mask));
            out[3] = 255;
        }
    }
    const bool saved = savePng(rgba, shot->width, shot->height, file);
    XDestroyImage(shot);
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "resources" && std::string(argv[1]) != "capture")) {
        std::fprintf(stderr, "usage: %s resources TEXT | capture FILE\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "e2e-x-screen: cannot open the display\n");
        return 1;
    }
    const int status = std::string(argv[1]) == "resources" ? setResources(display, argv[2])
                                                           : capture(display, argv[2]);
    XCloseDisplay(display);
    return status;
}
