// The game's screens as tests/scenes.txt describes them (the end-to-end tests
// read the same file): built from the game's own pictures and raylib's texts.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { Scene, resource, RAYWHITE, RED, BLACK } = require("./pictures");
const { referenceText } = require("./native");

const scenesFile = path.resolve(__dirname, "../../scenes.txt");
const COLOURS = { raywhite: RAYWHITE, red: RED, black: BLACK };
// Where the game draws its hearts (top-left corners), written once for every target's tests
const HEARTS = fs
  .readFileSync(path.resolve(__dirname, "../../heart_places.txt"), "utf8")
  .split("\n")
  .filter((line) => /^[0-9]/.test(line))
  .map((line) => line.split(/ +/).map(Number));

// The lines of the scene of this name, comments and blank lines left out
function sceneLines(name) {
  const lines = [];
  let inScene = false;
  for (const line of fs.readFileSync(scenesFile, "utf8").split("\n")) {
    if (line === "" || line.startsWith("#")) continue;
    if (line.startsWith("scene ")) inScene = line.slice(6) === name;
    else if (inScene) lines.push(line);
  }
  if (lines.length === 0) throw new Error(`${scenesFile}: no scene named ${name}`);
  return lines;
}

// The scene of this name, with the case's values ({ play: 1, hint: "..." })
// in its {name} fields. A text at a size that is no whole multiple of the
// font's 10 pixels may have its edges a pixel off (Scene.text)
async function expectedScene(name, values = {}) {
  const value = (field) => {
    const named = /^\{(\w+)\}$/.exec(field);
    if (!named) return field;
    if (!(named[1] in values))
      throw new Error(`${scenesFile}: the case gives no value for ${field}`);
    return String(values[named[1]]);
  };
  const number = (field) => Number(value(field));
  const colour = (name) => {
    if (!(name in COLOURS)) throw new Error(`${scenesFile}: no colour named ${name}`);
    return COLOURS[name];
  };
  const scene = new Scene();
  for (const line of sceneLines(name)) {
    // Split at each space, so that the words of a text keep their runs of spaces
    const [part, ...f] = line.split(" ");
    if (part === "floor") scene.floor(resource(f[0]));
    else if (part === "sprite") {
      if (value(f[0]) === "-" || value(f[1]) === "-") continue;
      scene.sprite(resource(value(f[0])), ...f.slice(1, 6).map(number));
    } else if (part === "hearts") {
      for (const [x, y] of HEARTS) scene.sprite(resource(f[0]), 0, +f[1], +f[1], x, y);
    } else if (part === "text") {
      const [x, y, size, ink, ground, ax, ay, aw, ah] = f;
      const words = value(f.slice(9).join(" "));
      const drawn = await referenceText(
        [{ text: words, x: +x, y: +y, size: +size, colour: colour(ink) }],
        colour(ground),
      );
      const area = { x: +ax, y: +ay, width: +aw, height: +ah };
      scene.text(drawn, colour(ink), area, size % 10 !== 0);
    } else throw new Error(`${scenesFile}: no part named ${part} (in "${line}")`);
  }
  return scene;
}

module.exports = { expectedScene, HEARTS };
