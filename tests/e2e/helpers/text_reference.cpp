// Draws texts with raylib's own DrawText in a 960 x 540 window and saves the
// frame the way F12 does in the game, so that the tests can compare the game's
// texts with what the library draws for the same call.
//
//   e2e-text-reference FILE BG_R BG_G BG_B [X Y SIZE R G B TEXT]...
//
// FILE is a bare file name; it is written into the working directory.
#include <raylib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Text {
    std::string text;
    int x, y, size;
    Color colour;
};

unsigned char channel(const char* arg) {
    return static_cast<unsigned char>(std::atoi(arg));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 5) % 7 != 0) {
        std::fprintf(stderr, "usage: %s FILE BG_R BG_G BG_B [X Y SIZE R G B TEXT]...\n", argv[0]);
        return 2;
    }
    Color background{channel(argv[2]), channel(argv[3]), channel(argv[4]), 255};
    std::vector<Text> texts;
    for (int i = 5; i < argc; i += 7) {
        texts.push_back(
            {argv[i + 6], std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]),
             Color{channel(argv[i + 3]), channel(argv[i + 4]), channel(argv[i + 5]), 255}});
    }

    SetTraceLogLevel(LOG_WARNING);
    InitWindow(960, 540, "cell-dash text reference");
    if (!IsWindowReady()) {
        std::fprintf(stderr, "e2e-text-reference: no window\n");
        return 1;
    }
    // A few frames, so that the window is settled, then a copy of the last one
    for (int frame = 0; frame < 3; ++frame) {
        BeginDrawing();
        ClearBackground(background);
        for (const Text& t : texts) {
            DrawText(t.text.c_str(), t.x, t.y, t.size, t.colour);
        }
        EndDrawing();
    }
    TakeScreenshot(argv[1]);
    CloseWindow();
    return 0;
}
