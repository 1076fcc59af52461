"use strict";
// The build folders, as CMakePresets.json names them for each configure preset
const fs = require("node:fs");
const path = require("node:path");

const root = path.resolve(__dirname, "../../..");

// The folder of the configure preset name, such as <root>/build/web for "web"
function buildDir(name) {
  const presets = JSON.parse(fs.readFileSync(path.join(root, "CMakePresets.json"), "utf8"));
  const preset = presets.configurePresets.find((p) => p.name === name);
  if (!preset || !preset.binaryDir)
    throw new Error(`CMakePresets.json names no build folder for the preset ${name}`);
  return path.resolve(preset.binaryDir.replace("${sourceDir}", root));
}

module.exports = { buildDir };
