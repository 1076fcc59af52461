/*
 * Runs the layout probe on a seed and turns its whitespace-separated words into one LevelLayout
 * per level. A "level" word opens a new entry, and the prisoner, door and cop words after it fill
 * in the latest one, so the order of the probe's output matters.
 */
#include "known_layout.h"

#include "game_session.h"

#include <sstream>
#include <stdexcept>

namespace e2e {

std::vector<LevelLayout> knownLayout(unsigned seed, const std::string& display) {
    std::vector<std::string> argv = launchCommand(layoutProbe());
    argv.push_back(std::to_string(seed));
    auto env = launchEnv();
    env.push_back({"DISPLAY", display});
    auto r = runTool(argv, env, 30s, resourcesDir().parent_path());
    if (!r.status.exited || r.status.code != 0) {
        throw std::runtime_error("the layout probe failed: " + r.status.describe());
    }
    std::vector<LevelLayout> levels;
    std::istringstream lines(r.out);
    for (std::string word; lines >> word;) {
        if (word == "level") {
            levels.emplace_back();
            lines >> levels.back().level;
        } else if (levels.empty()) {
            // Nothing can be filled in before the first level. Stopping here leaves the list
            // empty, so the size check below throws with the probe's output.
            break;
        } else if (word == "prisoner") {
            lines >> levels.back().prisoner.x >> levels.back().prisoner.y;
        } else if (word == "door") {
            std::string colour;
            lines >> levels.back().door.x >> levels.back().door.y >> colour;
            levels.back().greenDoor = colour == "green";
        } else if (word == "cop") {
            CopStart c;
            lines >> c.at.x >> c.at.y >> c.dx >> c.dy >> c.wanderFrames;
            levels.back().cops.push_back(c);
        }
    }
    if (levels.size() != 2) {
        throw std::runtime_error("the layout probe said:\n" + r.out);
    }
    return levels;
}

} // namespace e2e
