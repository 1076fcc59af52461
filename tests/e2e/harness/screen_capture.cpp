/*
 * Takes a picture of the X screen through an external tool and compares it, device pixel by device
 * pixel, with an enlarged game frame. The search for the frame's place tries a sparse grid of
 * pixels first and confirms a candidate with the full count, which must be zero.
 */
#include "screen_capture.h"

#include <vector>

namespace e2e {

namespace {

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14.
bool within(Area area, int x, int y) {
    return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

} // namespace

// The bound only guards against a hang: a 3840 x 2160 capture is over a
// second of one quiet CPU's time (reading every pixel, then the PNG), and many
// times that under the sanitizers on a busy machine
Screenshot captureScreen(GameSession& game, const std::string& name) {
    const auto file = game.workDir().parent_path() / (name + ".png");
    auto captured = runTool({CELLDASH_X_SCREEN, "capture", file.string()},
                            {{"DISPLAY", game.displayName()}}, 120s);
    if (!captured.status.exited || captured.status.code != 0) {
        fail("could not capture the X screen: " + captured.status.describe());
    }
    return Screenshot(file);
}

int offEnlarged(const Screenshot& screen, const Screenshot& before, const Screenshot& after,
                Place at, Area area, std::optional<Area> unseen) {
    const Color black{0, 0, 0, 255};
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (unseen && within(*unseen, x, y))
                continue;
            // Whole division maps a block to one game pixel: with left 100 and multiple 2, x 104
            // and 105 both give 2. It rounds towards zero, so x 99 would give 0, which is why the
            // next test compares x and y with the corner too.
            const int gx = (x - at.left) / at.multiple;
            const int gy = (y - at.top) / at.multiple;
            const bool inside = x >= at.left && y >= at.top && gx < 960 && gy < 540;
            if (inside && !near(before.at(gx, gy), after.at(gx, gy), 0))
                continue;
            count += near(screen.at(x, y), inside ? before.at(gx, gy) : black, 0) ? 0 : 1;
        }
    }
    return count;
}

int offEnlarged(const Screenshot& screen, const Screenshot& frame, Place at, Area area,
                std::optional<Area> unseen) {
    // One frame stands for both, so no pixel is skipped as moving.
    return offEnlarged(screen, frame, frame, at, area, unseen);
}

std::optional<Place> findEnlarged(const Screenshot& screen, const Screenshot& frame, int multiple,
                                  std::optional<Area> unseen) {
    const int width = 960 * multiple;
    const int height = 540 * multiple;
    // A few game pixels spread over the picture rule out most places at once
    struct Probe {
        int gx, gy;
        Color colour;
    };
    std::vector<Probe> probes;
    // 20 rows of 30 probes, 600 in all, each compared at the top left device pixel of its block.
    for (int gy = 0; gy < 540; gy += 27)
        for (int gx = 0; gx < 960; gx += 32)
            probes.push_back({gx, gy, frame.at(gx, gy)});
    // Goes row by row and returns the first match; a screen smaller than the enlarged picture
    // gives no place at all.
    for (int top = 0; top + height <= screen.height(); ++top) {
        for (int left = 0; left + width <= screen.width(); ++left) {
            bool fits = true;
            for (const Probe& p : probes) {
                const int x = left + p.gx * multiple;
                const int y = top + p.gy * multiple;
                if ((!unseen || !within(*unseen, x, y)) && !near(screen.at(x, y), p.colour, 0)) {
                    fits = false;
                    break;
                }
            }
            const Place place{multiple, left, top};
            // The full count reads 1920 x 1080 pixels at multiple 2, so it runs only where the
            // probes fit.
            if (fits && offEnlarged(screen, frame, place, {left, top, width, height}, unseen) == 0)
                return place;
        }
    }
    return std::nullopt;
}

} // namespace e2e
