// What the game should show, built from its own image files: a Scene is a
// 960 x 540 picture that starts cleared to RAYWHITE and gets the floor, sprite
// frames and texts pasted on as the game draws them, so that a screenshot can be
// compared with it pixel by pixel.
#pragma once

#include "game_session.h"

#include <raylib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

constexpr Color kRaywhite{245, 245, 245, 255};
constexpr Color kRed{230, 41, 55, 255};

struct Area {
    int x, y, width, height;
};

// A PNG read with raylib's image loader
class Picture {
  public:
    explicit Picture(const std::filesystem::path& file);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Color at(int x, int y) const;

  private:
    Image image_{};
    std::vector<Color> pixels_;
};

// One of the game's images, from the project's resources/
const Picture& resource(const std::string& name);

// Same colour within a tolerance per channel, for the rounding of the tint and the blend
bool near(Color a, Color b, int tolerance = 3);

class Scene {
  public:
    Scene();
    Color at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * 960 + x)]; }
    // The floor: the 303 x 303 tile in four columns and two rows, later tiles on top
    void floor(const Picture& tile);
    // Frame n of a sheet (frames side by side from the left edge) drawn at (x, y)
    // with the RAYWHITE tint, blended over what is there
    void sprite(const Picture& sheet, int frame, int width, int height, int x, int y);
    // The pixels of a reference rendering that are in the ink colour
    void text(const Screenshot& reference, Color ink, Area within);

  private:
    std::vector<Color> pixels_;
};

// Pixels of the area whose colour differs from the scene's beyond the tolerance
int mismatches(const Screenshot& shot, const Scene& scene, Area area, int tolerance = 3);

// Where a sprite frame best matches the screenshot among the top-left corners of
// the search area, judged on the frame's opaque pixels; the scene gives what
// lies beneath it
struct Match {
    int x = 0, y = 0;
    int misses = 0; // opaque pixels of the frame that do not match there
    int opaque = 0; // opaque pixels of the frame in all
};
Match locate(const Screenshot& shot, const Picture& sheet, int frame, int width, int height,
             Area corners);

// Pixels of an area that have exactly this colour
int countColour(const Screenshot& shot, Color colour, Area area);

// One text as the game draws it, for a reference rendering with raylib
struct Text {
    std::string text;
    int x, y, size;
    Color colour;
};
// The texts drawn by raylib itself over a plain background, read back like the
// game's screenshots (rendered in a window of its own on a private X server)
const Screenshot& referenceText(const std::vector<Text>& texts, Color background);

} // namespace e2e
