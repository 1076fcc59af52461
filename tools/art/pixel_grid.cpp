/*
 * Builds pictures as grids of coloured cells and copies them, enlarged, into raylib images.
 * Shapes, pixel maps and other grids are laid over each other, later ones replacing earlier ones
 * without blending. An outline follows the shapes present when it is requested, so it comes after
 * the parts it should surround and before those it should not. Drawing outside a grid or image is
 * dropped, so shapes may overhang the edges.
 */
#include "pixel_grid.h"

#include <stdexcept>

namespace art {

namespace {

unsigned char channelPlus(unsigned char channel, int delta) {
    // The sum is an int, so 250 + 8 is cut to 255 instead of wrapping round to 2.
    const int value = channel + delta;
    return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

} // namespace

Color brighten(Color colour, int delta) {
    return {channelPlus(colour.r, delta), channelPlus(colour.g, delta),
            channelPlus(colour.b, delta), colour.a};
}

// Cells are stored row by row and start out clear. Neither size may be negative, since both are
// cast to an unsigned type.
PixelGrid::PixelGrid(int width, int height)
    : width_(width), height_(height),
      cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), clear) {}

Color PixelGrid::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return clear;
    }
    return cells_[static_cast<std::size_t>(y * width_ + x)];
}

void PixelGrid::set(int x, int y, Color colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    cells_[static_cast<std::size_t>(y * width_ + x)] = colour;
}

// A width or height of zero or less draws nothing, which fillRoundRect needs when its insets use
// up a row.
void PixelGrid::fillRect(int x, int y, int w, int h, Color colour) {
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            set(col, row, colour);
        }
    }
}

// Corners are cut in steps of one cell per row: with radius 3 and height 10, rows 0 to 2 are inset
// by 3, 2, 1 and rows 7 to 9 by 1, 2, 3.
void PixelGrid::fillRoundRect(int x, int y, int w, int h, int radius, Color colour) {
    for (int row = 0; row < h; ++row) {
        // How far the row lies inside a corner band, counted from the nearer edge
        int fromEdge =
            row < radius ? radius - row : (row >= h - radius ? row - (h - radius - 1) : 0);
        int inset = fromEdge > 0 ? fromEdge : 0;
        fillRect(x + inset, y + row, w - 2 * inset, 1, colour);
    }
}

void PixelGrid::fillEllipse(int centreX, int centreY, int radiusX, int radiusY, Color colour) {
    const long rx2 = static_cast<long>(radiusX) * radiusX;
    const long ry2 = static_cast<long>(radiusY) * radiusY;
    // Radii 9 and 2 give rows 1, 15, 19, 15 and 1 cells wide; the shape spans 2 * radius + 1 cells
    // each way.
    for (int dy = -radiusY; dy <= radiusY; ++dy) {
        for (int dx = -radiusX; dx <= radiusX; ++dx) {
            // Inside when dx^2/rx^2 + dy^2/ry^2 <= 1, kept in integers
            if (static_cast<long>(dx) * dx * ry2 + static_cast<long>(dy) * dy * rx2 <= rx2 * ry2) {
                set(centreX + dx, centreY + dy, colour);
            }
        }
    }
}

void PixelGrid::stamp(const PixelMap& map, const Legend& legend, int x, int y) {
    for (std::size_t row = 0; row < map.size(); ++row) {
        // Checked row by row while drawing, so the rows above a bad one are already in the grid
        // when this throws. An empty map never gets here.
        if (map[row].size() != map[0].size()) {
            throw std::runtime_error("pixel map row " + std::to_string(row) + " has length " +
                                     std::to_string(map[row].size()) + ", the first row " +
                                     std::to_string(map[0].size()));
        }
        for (std::size_t col = 0; col < map[row].size(); ++col) {
            const char symbol = map[row][col];
            if (symbol == '.') {
                // A dot keeps what is already in the grid, so parts stamped earlier show through
                // the gaps.
                continue;
            }
            const auto found = legend.find(symbol);
            if (found == legend.end()) {
                throw std::runtime_error(std::string("pixel map uses '") + symbol +
                                         "', which its legend does not name");
            }
            set(x + static_cast<int>(col), y + static_cast<int>(row), found->second);
        }
    }
}

void PixelGrid::paste(const PixelGrid& other, int x, int y) {
    for (int row = 0; row < other.height(); ++row) {
        for (int col = 0; col < other.width(); ++col) {
            if (!other.isClear(col, row)) {
                set(x + col, y + row, other.at(col, row));
            }
        }
    }
}

// Turns the filled cells into a one-colour silhouette, as for the shadow under the button
// lettering.
void PixelGrid::recolour(Color colour) {
    for (Color& cell : cells_) {
        if (cell.a != 0) {
            cell = colour;
        }
    }
}

void PixelGrid::outline(Color ink) {
    // Neighbours are tested on this copy; otherwise each new ink cell would count as part of the
    // shape and the contour would spread right and down.
    const PixelGrid before = *this;
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col) {
            if (!before.isClear(col, row)) {
                continue;
            }
            // Only the four direct neighbours count, so a cell touching the shape just at a corner
            // stays empty.
            if (!before.isClear(col - 1, row) || !before.isClear(col + 1, row) ||
                !before.isClear(col, row - 1) || !before.isClear(col, row + 1)) {
                set(col, row, ink);
            }
        }
    }
}

void PixelGrid::blit(Image& image, int x, int y, int scale) const {
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col) {
            const Color cell = at(col, row);
            if (cell.a == 0) {
                continue;
            }
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    // With scale 2 and origin (1, 0), cell (3, 2) fills pixels 7 to 8 across and 4
                    // to 5 down. Alpha is copied too, so see-through shadows stay see-through in
                    // the image.
                    putPixel(image, x + col * scale + dx, y + row * scale + dy, cell);
                }
            }
        }
    }
}

namespace {

// Pixel data is accessed as an array of four-byte Color values, which fits this format only.
void requireRgba(const Image& image) {
    if (image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
        throw std::runtime_error("the art is drawn into 8-bit RGBA images only");
    }
}

} // namespace

void putPixel(Image& image, int x, int y, Color colour) {
    // Comes before the bounds test, so a wrong format throws even for a pixel outside the image.
    requireRgba(image);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    static_cast<Color*>(image.data)[y * image.width + x] = colour;
}

Color getPixel(const Image& image, int x, int y) {
    requireRgba(image);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return clear;
    }
    return static_cast<const Color*>(image.data)[y * image.width + x];
}

// GenImageColor produces the RGBA format that putPixel demands. The caller owns the image and
// releases it with UnloadImage.
Image blankImage(int width, int height) {
    return GenImageColor(width, height, clear);
}

} // namespace art
