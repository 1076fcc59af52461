// Compares two screenshots of the same screen pixel by pixel:
//   same-picture A.png B.png
// prints how many pixels differ by more than the rounding of a blend (3 per
// channel) and succeeds only when none do and both are the window's size.
#include <raylib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool near(Color a, Color b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3 &&
           std::abs(a.a - b.a) <= 3;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: same-picture A.png B.png\n");
        return 2;
    }
    SetTraceLogLevel(LOG_WARNING);
    Image a = LoadImage(argv[1]);
    Image b = LoadImage(argv[2]);
    if (a.width != 960 || a.height != 540 || b.width != 960 || b.height != 540) {
        std::fprintf(stderr, "same-picture: %s is %dx%d and %s %dx%d, not the window's 960x540\n",
                     argv[1], a.width, a.height, argv[2], b.width, b.height);
        return 1;
    }
    Color* pa = LoadImageColors(a);
    Color* pb = LoadImageColors(b);
    int differing = 0;
    for (int i = 0; i < 960 * 540; ++i) {
        differing += near(pa[i], pb[i]) ? 0 : 1;
    }
    std::printf("same-picture: %d pixels differ\n", differing);
    UnloadImageColors(pa);
    UnloadImageColors(pb);
    UnloadImage(a);
    UnloadImage(b);
    return differing == 0 ? 0 : 1;
}
