// A picture drawn in coarse pixels ("cells"): pixel maps, a few filled shapes and an automatic
// outline, later copied into an image at an integer scale so that every picture of the game
// shares one pixel size
#pragma once

#include <raylib.h>

#include <map>
#include <string>
#include <vector>

namespace art {

// Rows of characters, each standing for a colour of a Legend; '.' leaves the cell as it was
using PixelMap = std::vector<std::string>;
using Legend = std::map<char, Color>;

constexpr Color clear{0, 0, 0, 0};

// The colour with `delta` added to each of red, green and blue, kept within 0..255
Color brighten(Color colour, int delta);

class PixelGrid {
  public:
    PixelGrid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Cells outside the grid read as clear and ignore writes, so shapes may run over the edge
    Color at(int x, int y) const;
    void set(int x, int y, Color colour);
    bool isClear(int x, int y) const { return at(x, y).a == 0; }

    void fillRect(int x, int y, int w, int h, Color colour);
    // A rectangle whose corners are cut in steps of `radius` cells
    void fillRoundRect(int x, int y, int w, int h, int radius, Color colour);
    void fillEllipse(int centreX, int centreY, int radiusX, int radiusY, Color colour);

    // Throws on a character missing from the legend or on rows of unequal length, so that a
    // typing slip in a map stops the generator instead of drawing a wrong pixel
    void stamp(const PixelMap& map, const Legend& legend, int x, int y);
    // Copies the non-clear cells of another grid on top of this one
    void paste(const PixelGrid& other, int x, int y);
    // Recolours the non-clear cells of this grid, e.g. for a drop shadow of a word
    void recolour(Color colour);

    // Paints every clear cell that touches a coloured one along an edge (not a corner):
    // the dark contour that all the sprites share
    void outline(Color ink);

    // Writes each non-clear cell as a `scale` x `scale` square with its top-left corner at
    // (x, y) of the image; squares are clipped to the image
    void blit(Image& image, int x, int y, int scale) const;

  private:
    int width_;
    int height_;
    std::vector<Color> cells_;
};

// Sets one pixel of an RGBA image, ignoring positions outside it
void putPixel(Image& image, int x, int y, Color colour);
Color getPixel(const Image& image, int x, int y);

// A fully transparent RGBA image
Image blankImage(int width, int height);

} // namespace art
