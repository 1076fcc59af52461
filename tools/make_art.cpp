// Draws every picture of the game and saves it as a PNG into the folder named on the command
// line (the game reads them from resources/):  make-art resources
// and the icon, as a PNG or (named *.ico) a Windows icon:  make-art --icon FILE
// or as a PNG of another size, for the web page's home-screen icons:  make-art --icon FILE SIZE
#include "art/pictures.h"
#include "png_file.h"

#include <raylib.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace {

void putLittleEndian(std::vector<unsigned char>& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The sizes of the Windows icon's pictures, pixels: Windows takes the one it
// needs (16 and 32 at 100 %, 24 and 48 at 150 %, 32 and 64 at 200 %, 128 and
// 256 for Explorer's large icons and a taskbar at 200 % or more) rather than
// scaling another down or up itself, which wine, for one, does badly
constexpr int windowsIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// An icon directory's entry holds a size in one byte, where 0 stands for this
constexpr int largestIconSize = 256; // pixels

// The icon scaled to a size, as a PNG file's bytes; empty when it cannot be encoded.
// A whole multiple of the drawing keeps its pixels sharp squares; a smaller
// size is filtered down, as a small icon reads best
std::vector<unsigned char> iconPng(const Image& image, int size) {
    Image scaled = ImageCopy(image);
    if (size > image.width && size % image.width == 0)
        ImageResizeNN(&scaled, size, size);
    else if (size != image.width)
        ImageResize(&scaled, size, size);
    int pngSize = 0;
    unsigned char* png = ExportImageToMemory(scaled, ".png", &pngSize);
    UnloadImage(scaled);
    if (png == nullptr)
        return {};
    std::vector<unsigned char> bytes(png, png + pngSize);
    MemFree(png);
    return bytes;
}

// A Windows icon file holding the image at each size as a PNG entry, which
// Windows reads since Vista at every size and expects at 256 (the Windows
// build's resources embed it)
bool saveWindowsIcon(const Image& image, const char* path) {
    constexpr unsigned headerSize = 6, entrySize = 16; // bytes
    std::vector<unsigned char> ico;
    putLittleEndian(ico, 0, 2); // reserved
    putLittleEndian(ico, 1, 2); // an icon, not a cursor
    putLittleEndian(ico, std::size(windowsIconSizes), 2);
    std::vector<unsigned char> pictures;
    unsigned offset = headerSize + entrySize * std::size(windowsIconSizes);
    for (int size : windowsIconSizes) {
        std::vector<unsigned char> png = iconPng(image, size);
        if (png.empty())
            return false;
        const auto sizeByte = static_cast<unsigned char>(size == largestIconSize ? 0 : size);
        ico.push_back(sizeByte);     // width
        ico.push_back(sizeByte);     // height
        putLittleEndian(ico, 0, 2);  // no palette, reserved
        putLittleEndian(ico, 1, 2);  // colour planes
        putLittleEndian(ico, 32, 2); // bits per pixel
        putLittleEndian(ico, static_cast<unsigned>(png.size()), 4);
        putLittleEndian(ico, offset, 4); // where this picture's PNG starts
        offset += static_cast<unsigned>(png.size());
        pictures.insert(pictures.end(), png.begin(), png.end());
    }
    ico.insert(ico.end(), pictures.begin(), pictures.end());
    return SaveFileData(path, ico.data(), static_cast<int>(ico.size()));
}

constexpr int maxIconSize = 1024; // pixels, the largest any platform asks for

// The icon at a size of pixels for home screens, which show it large: its
// pixels grown by the smallest whole factor that covers the size, so that
// they stay sharp squares, and the middle cut out (at 180 that trims the
// outer frame, where the home screen rounds the corners anyway)
Image iconAtSize(const Image& icon, int size) {
    Image grown = ImageCopy(icon);
    const int factor = (size + icon.width - 1) / icon.width;
    ImageResizeNN(&grown, icon.width * factor, icon.height * factor);
    const float margin = static_cast<float>((grown.width - size) / 2);
    ImageCrop(&grown, {margin, margin, static_cast<float>(size), static_cast<float>(size)});
    return grown;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // Only errors, not a line per saved file
    SetTraceLogLevel(LOG_WARNING);
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        const int size = std::atoi(argv[3]);
        if (size < 1 || size > maxIconSize) {
            std::fprintf(stderr, "make-art: an icon size is 1 to %d pixels\n", maxIconSize);
            return 2;
        }
        Image icon = art::drawIcon();
        Image sized = iconAtSize(icon, size);
        UnloadImage(icon);
        const bool saved = ExportImage(sized, argv[2]);
        UnloadImage(sized);
        return saved ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--icon") {
        Image icon = art::drawIcon();
        bool saved =
            endsWith(argv[2], ".ico") ? saveWindowsIcon(icon, argv[2]) : ExportImage(icon, argv[2]);
        UnloadImage(icon);
        return saved ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(
            stderr,
            "usage: %s OUTPUT_FOLDER | --icon ICON_FILE[.png|.ico] | --icon PNG_FILE SIZE\n",
            argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        std::vector<art::Artwork> artwork = art::drawAllArtwork();
        // Packing a picture tightly takes seconds: all of them at once
        std::vector<std::future<std::vector<unsigned char>>> encoded;
        for (const art::Artwork& picture : artwork)
            encoded.push_back(std::async(std::launch::async,
                                         [&picture] { return art::encodePng(picture.image); }));
        bool allSaved = true;
        for (std::size_t i = 0; i < artwork.size(); ++i) {
            const std::string path = folder + "/" + artwork[i].file;
            std::vector<unsigned char> png = encoded[i].get();
            if (png.empty() ||
                !SaveFileData(path.c_str(), png.data(), static_cast<int>(png.size()))) {
                std::fprintf(stderr, "make-art: could not write %s\n", path.c_str());
                allSaved = false;
            }
            UnloadImage(artwork[i].image);
        }
        return allSaved ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-art: %s\n", error.what());
        return 1;
    }
}
