// Draws every picture of the game and saves it as a PNG into the folder named on the command
// line (the game reads them from resources/):  make-art resources
#include "art/pictures.h"

#include <raylib.h>

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    // Only errors, not a line per saved file
    SetTraceLogLevel(LOG_WARNING);
    if (argc == 3 && std::string(argv[1]) == "--icon") {
        Image icon = art::drawIcon();
        bool saved = ExportImage(icon, argv[2]);
        UnloadImage(icon);
        return saved ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER | --icon ICON_FILE\n", argv[0]);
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
