/*
 * Builds a Scene from a line-based text description. The lines under the wanted heading are
 * collected first, then each is split at spaces, and its first word decides which part is added to
 * the Scene, in the order of the lines. Placeholders in braces are filled from the caller's values
 * on the way. A missing scene, a short line or an unknown word ends in an exception that names the
 * description file.
 */
#include "scenes.h"

#include "heart_places.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace e2e {

namespace {

[[noreturn]] void badScenes(const std::string& what) {
    throw std::runtime_error(std::string(CELLDASH_SCENES_FILE) + ": " + what);
}

// The lines of the scene of this name, comments and blank lines left out
std::vector<std::string> sceneLines(const std::string& name) {
    std::ifstream in(CELLDASH_SCENES_FILE);
    if (!in) {
        badScenes("cannot be read");
    }
    std::vector<std::string> lines;
    bool inScene = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("scene ", 0) == 0) {
            // Each heading sets the flag anew, so the next scene's heading ends the wanted one. A
            // heading with no lines under it fails below just like a missing one.
            inScene = line.substr(6) == name;
        } else if (inScene) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        badScenes("no scene named " + name);
    }
    return lines;
}

// The line's first count fields, each up to the next space, and what follows
// them as it stands (a text's words, their runs of spaces too)
std::vector<std::string> fields(const std::string& line, std::size_t count, std::string& rest) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // With count 2, "text 10 20" gives "text" and "10", and leaves at on 8, so rest is "20". The
    // <= lets a trailing space yield one last empty field.
    while (out.size() < count && at <= line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) {
            end = line.size();
        }
        out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (out.size() < count) {
        badScenes("too few fields in \"" + line + "\"");
    }
    // After a field that ends the line, at is one past its size, where substr would throw.
    rest = at < line.size() ? line.substr(at) : "";
    return out;
}

// A field as it stands, or the case's value for a {name}
std::string valueOf(const std::string& field, const SceneValues& values) {
    // Only a field that is a placeholder as a whole is replaced: "{play}" looks up "play", while
    // braces within a longer text stay.
    if (field.size() < 2 || field.front() != '{' || field.back() != '}') {
        return field;
    }
    auto found = values.find(field.substr(1, field.size() - 2));
    if (found == values.end()) {
        badScenes("the case gives no value for " + field);
    }
    return found->second;
}

Color colourNamed(const std::string& name) {
    if (name == "raywhite") {
        return kRaywhite;
    }
    if (name == "red") {
        return kRed;
    }
    if (name == "black") {
        return Color{0, 0, 0, 255};
    }
    badScenes("no colour named " + name);
}

} // namespace

Scene expectedScene(const std::string& name, const SceneValues& values) {
    Scene scene;
    for (const std::string& line : sceneLines(name)) {
        std::string rest;
        const std::string part = fields(line, 1, rest)[0];
        auto value = [&values](const std::string& field) { return valueOf(field, values); };
        auto number = [&value](const std::string& field) { return std::stoi(value(field)); };
        if (part == "floor") {
            scene.floor(resource(fields(line, 2, rest)[1]));
        } else if (part == "sprite") {
            const auto f = fields(line, 7, rest);
            // A "-" in either field, often by way of a placeholder, leaves the sprite out. This
            // must be tested before number(), as stoi throws on "-".
            if (value(f[1]) != "-" && value(f[2]) != "-") {
                scene.sprite(resource(value(f[1])), number(f[2]), number(f[3]), number(f[4]),
                             number(f[5]), number(f[6]));
            }
        } else if (part == "hearts") {
            const auto f = fields(line, 3, rest);
            for (HeartPlace h : heartPlaces) {
                scene.sprite(resource(f[1]), 0, number(f[2]), number(f[2]), h.x, h.y);
            }
        } else if (part == "text") {
            const auto f = fields(line, 10, rest);
            const Color ink = colourNamed(f[4]);
            // The text is whatever follows the ten fields, so it may hold spaces and needs no
            // quotes.
            scene.text(referenceText({{value(rest), number(f[1]), number(f[2]), number(f[3]), ink}},
                                     colourNamed(f[5])),
                       ink, {number(f[6]), number(f[7]), number(f[8]), number(f[9])});
        } else {
            badScenes("no part named " + part + " (in \"" + line + "\")");
        }
    }
    return scene;
}

} // namespace e2e
