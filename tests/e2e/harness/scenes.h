// The game's screens as tests/scenes.txt describes them (the browser tests
// read the same file): built from the game's own pictures and raylib's texts
#pragma once

#include "pictures.h"

#include <map>
#include <string>

namespace e2e {

// A case's values for a scene's {name} fields, by name: {"play", "1"}, {"hint", "Head for the
// door"}
using SceneValues = std::map<std::string, std::string>;

// The scene of this name, with the case's values in its fields
Scene expectedScene(const std::string& name, const SceneValues& values = {});

} // namespace e2e
