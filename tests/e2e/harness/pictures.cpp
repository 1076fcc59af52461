/*
 * Builds the picture the game should show and measures how a screenshot differs from it. A Scene
 * blends sprite frames over a RAYWHITE canvas and takes its text pixels from a rendering made by a
 * separate program; mismatches() then compares it with a screenshot. locate() needs no Scene: it
 * tints a frame's texels the same way and searches the screenshot for them. Images and text
 * renderings are cached for the life of the program.
 */
#include "pictures.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

Picture::Picture(const fs::path& file) {
    SetTraceLogLevel(LOG_WARNING);
    image_ = LoadImage(file.c_str());
    if (image_.data == nullptr) {
        throw std::runtime_error("cannot read the picture " + file.string());
    }
    Color* colours = LoadImageColors(image_);
    // pixels_ is a copy of its own, in RGBA whatever the file's format, so raylib's array can be
    // freed at once.
    pixels_.assign(colours, colours + image_.width * image_.height);
    UnloadImageColors(colours);
}

Picture::~Picture() {
    UnloadImage(image_);
}

Color Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
        return Color{0, 0, 0, 0}; // outside the image: nothing drawn
    }
    return pixels_[static_cast<std::size_t>(y * image_.width + x)];
}

const Picture& resource(const std::string& name) {
    // The map owns its pictures through pointers, so a returned reference stays valid as more are
    // loaded. If loading throws, the slot stays empty and the next call tries again.
    static std::map<std::string, std::unique_ptr<Picture>> cache;
    auto& slot = cache[name];
    if (!slot) {
        slot = std::make_unique<Picture>(resourcesDir() / name);
    }
    return *slot;
}

bool near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

namespace {

// A texel drawn with the RAYWHITE tint and alpha-blended over a pixel, as the
// GPU does it
Color drawnOver(Color texel, Color below) {
    float a = static_cast<float>(texel.a) / 255.0f;
    auto channel = [a](unsigned char src, unsigned char dst) {
        // The tint scales a channel by 245/255 before the blend. An opaque 200 becomes 192; with
        // alpha 128 over a 245 background it becomes 218.
        float tinted = static_cast<float>(src) * 245.0f / 255.0f;
        return static_cast<unsigned char>(
            std::lround(tinted * a + static_cast<float>(dst) * (1 - a)));
    };
    return Color{channel(texel.r, below.r), channel(texel.g, below.g), channel(texel.b, below.b),
                 255};
}

} // namespace

Scene::Scene() : pixels_(960 * 540, kRaywhite) {}

void Scene::floor(const Picture& tile) {
    // Tiles are 303 wide but stand 300 apart, so neighbours overlap by 3 pixels and the drawing
    // order decides the seam. The last column and row run past the canvas, where sprite() clips
    // them.
    for (int column = 0; column <= 900; column += 300) {
        for (int row = 0; row <= 300; row += 300) {
            sprite(tile, 0, 303, 303, column, row);
        }
    }
}

void Scene::sprite(const Picture& sheet, int frame, int width, int height, int x, int y) {
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            int sx = x + i, sy = y + j;
            if (sx < 0 || sy < 0 || sx >= 960 || sy >= 540) {
                continue;
            }
            Color& dst = pixels_[static_cast<std::size_t>(sy * 960 + sx)];
            dst = drawnOver(sheet.at(frame * width + i, j), dst);
        }
    }
}

// The area must lie within the 960 x 540 canvas, as the index into pixels_ is not clipped here.
// Reference pixels in another colour leave the scene as it was.
void Scene::text(const Screenshot& reference, Color ink, Area within) {
    for (int y = within.y; y < within.y + within.height; ++y) {
        for (int x = within.x; x < within.x + within.width; ++x) {
            Color c = reference.at(x, y);
            if (c.r == ink.r && c.g == ink.g && c.b == ink.b) {
                pixels_[static_cast<std::size_t>(y * 960 + x)] = ink;
            }
        }
    }
}

int mismatches(const Screenshot& shot, const Scene& scene, Area area, int tolerance) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            count += near(shot.at(x, y), scene.at(x, y), tolerance) ? 0 : 1;
        }
    }
    return count;
}

Match locate(const Screenshot& shot, const Picture& sheet, int frame, int width, int height,
             Area corners) {
    struct Opaque {
        int dx, dy;
        Color colour;
    };
    std::vector<Opaque> opaque;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            Color texel = sheet.at(frame * width + i, j);
            // Only fully opaque texels are judged, because their colour does not depend on what
            // lies beneath: at alpha 255 the blend leaves just the tint.
            if (texel.a == 255) {
                opaque.push_back({i, j, drawnOver(texel, kRaywhite)});
            }
        }
    }
    Match best;
    best.opaque = static_cast<int>(opaque.size());
    // One more than the worst possible count, so the first corner where the frame fits is taken.
    // If it fits nowhere, misses stays greater than opaque.
    best.misses = best.opaque + 1;
    for (int y = corners.y; y < corners.y + corners.height; ++y) {
        for (int x = corners.x; x < corners.x + corners.width; ++x) {
            if (x < 0 || y < 0 || x + width > shot.width() || y + height > shot.height()) {
                continue;
            }
            int misses = 0;
            for (const Opaque& p : opaque) {
                if (!near(shot.at(x + p.dx, y + p.dy), p.colour)) {
                    // A corner with as many misses as the best one can no longer beat it, so the
                    // rest of its pixels are skipped. On a tie the earlier corner stands.
                    if (++misses >= best.misses) {
                        break;
                    }
                }
            }
            if (misses < best.misses) {
                best.x = x;
                best.y = y;
                best.misses = misses;
            }
        }
    }
    return best;
}

int countColour(const Screenshot& shot, Color colour, Area area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            Color c = shot.at(x, y);
            count += (c.r == colour.r && c.g == colour.g && c.b == colour.b) ? 1 : 0;
        }
    }
    return count;
}

const Screenshot& referenceText(const std::vector<Text>& texts, Color background) {
    std::vector<std::string> args{CELLDASH_TEXT_REFERENCE, "reference.png"};
    auto addColour = [&args](Color c) {
        for (int channel : {c.r, c.g, c.b}) {
            args.push_back(std::to_string(channel));
        }
    };
    addColour(background);
    for (const Text& t : texts) {
        args.insert(args.end(), {std::to_string(t.x), std::to_string(t.y), std::to_string(t.size)});
        addColour(t.colour);
        args.push_back(t.text);
    }
    // The renderer's whole argument list is the cache key. The separator keeps arguments apart:
    // without it "1", "23" and "12", "3" would give the same key.
    std::string key;
    for (const std::string& a : args) {
        key += a + '\x1f';
    }

    static std::map<std::string, std::unique_ptr<Screenshot>> cache;
    auto& slot = cache[key];
    if (slot) {
        return *slot;
    }
    // One X server for every reference rendering of this test program
    static XServer server;
    static fs::path folder = [] {
        fs::path f =
            fs::temp_directory_path() / ("cell-dash-e2e-reference-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    // Statics are destroyed in reverse order, so this one, declared after folder, still finds the
    // path intact when it removes the directory.
    static struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup;
    if (server.display() < 0) {
        server.start(folder / "xvfb.log");
    }

    // An earlier rendering has the same file name; with it gone, a renderer that writes nothing
    // cannot pass off the old picture as the new one.
    fs::remove(folder / "reference.png");
    Child::Launch launch;
    launch.argv = args;
    // On the X server, not on a Wayland desktop the tests run in
    launch.setEnv = {{"DISPLAY", server.name()}, {"WAYLAND_DISPLAY", ""}};
    launch.workDir = folder;
    launch.stdoutFile = folder / "reference.log";
    launch.stderrFile = folder / "reference.log";
    Child renderer(launch);
    // On a timeout the exception below destroys renderer, which stops the process. The slot is
    // still empty then, so a later call renders again.
    auto status = renderer.wait(20s);
    if (!status || !status->exited || status->code != 0) {
        throw std::runtime_error("the text reference renderer failed: " +
                                 (status ? status->describe() : std::string("timed out")));
    }
    slot = std::make_unique<Screenshot>(folder / "reference.png");
    return *slot;
}

} // namespace e2e
