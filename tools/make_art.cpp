// Draws every picture of the game and saves it as a PNG into the folder named on the command
// line (the game reads them from resources/):  make-art resources
// and the icon, as a PNG or (named *.ico) a Windows icon:  make-art --icon FILE
#include "art/pictures.h"

#include <raylib.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

void putLittleEndian(std::vector<unsigned char>& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A Windows icon file holding the image as one PNG entry, which Windows reads
// since Vista (the Windows build's resources embed it)
bool saveWindowsIcon(const Image& image, const char* path) {
    int pngSize = 0;
    unsigned char* png = ExportImageToMemory(image, ".png", &pngSize);
    if (png == nullptr)
        return false;
    std::vector<unsigned char> ico;
    putLittleEndian(ico, 0, 2); // reserved
    putLittleEndian(ico, 1, 2); // an icon, not a cursor
    putLittleEndian(ico, 1, 2); // one image
    ico.push_back(static_cast<unsigned char>(image.width));
    ico.push_back(static_cast<unsigned char>(image.height));
    putLittleEndian(ico, 0, 2);  // no palette, reserved
    putLittleEndian(ico, 1, 2);  // colour planes
    putLittleEndian(ico, 32, 2); // bits per pixel
    putLittleEndian(ico, static_cast<unsigned>(pngSize), 4);
    putLittleEndian(ico, static_cast<unsigned>(ico.size() + 4), 4); // where the PNG starts
    ico.insert(ico.end(), png, png + pngSize);
    MemFree(png);
    return SaveFileData(path, ico.data(), static_cast<int>(ico.size()));
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // Only errors, not a line per saved file
    SetTraceLogLevel(LOG_WARNING);
    if (argc == 3 && std::string(argv[1]) == "--icon") {
        Image icon = art::drawIcon();
        bool saved = endsWith(argv[2], ".ico") ? saveWindowsIcon(icon, argv[2])
                                               : ExportImage(icon, argv[2]);
        UnloadImage(icon);
        return saved ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER | --icon ICON_FILE[.png|.ico]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        bool allSaved = true;
        for (art::Artwork& artwork : art::drawAllArtwork()) {
            const std::string path = folder + "/" + artwork.file;
            if (!ExportImage(artwork.image, path.c_str())) {
                std::fprintf(stderr, "make-art: could not write %s\n", path.c_str());
                allSaved = false;
            }
            UnloadImage(artwork.image);
        }
        return allSaved ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-art: %s\n", error.what());
        return 1;
    }
}
