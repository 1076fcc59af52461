// What the game should show, built from its own image files: a Scene is a
// 960 x 540 picture cleared to RAYWHITE that gets the floor, sprite frames
// and texts pasted on as the game draws them, so that a screenshot of the page
// can be compared with it pixel by pixel. Colours are [r, g, b, a] arrays.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { PNG } = require("pngjs");

const WIDTH = 960;
const HEIGHT = 540;
const RAYWHITE = [245, 245, 245, 255];
const RED = [230, 41, 55, 255];
const BLACK = [0, 0, 0, 255];
const WHOLE = { x: 0, y: 0, width: WIDTH, height: HEIGHT };
const resourcesDir = path.resolve(__dirname, "../../../resources");

class Picture {
  constructor(width, height, data) {
    this.width = width;
    this.height = height;
    this.data = data; // RGBA bytes, row by row
  }
  static fromPng(bytes) {
    const png = PNG.sync.read(bytes);
    return new Picture(png.width, png.height, png.data);
  }
  static fromFile(file) {
    return Picture.fromPng(fs.readFileSync(file));
  }
  at(x, y) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return [0, 0, 0, 0];
    const i = (y * this.width + x) * 4;
    return [this.data[i], this.data[i + 1], this.data[i + 2], this.data[i + 3]];
  }
}

const resourceCache = new Map();
function resource(name) {
  if (!resourceCache.has(name))
    resourceCache.set(name, Picture.fromFile(path.join(resourcesDir, name)));
  return resourceCache.get(name);
}

function near(a, b, tolerance = 3) {
  return (
    Math.abs(a[0] - b[0]) <= tolerance &&
    Math.abs(a[1] - b[1]) <= tolerance &&
    Math.abs(a[2] - b[2]) <= tolerance
  );
}

// A texel drawn with the RAYWHITE tint and alpha-blended over a pixel
function drawnOver(texel, below) {
  const a = texel[3] / 255;
  const channel = (src, dst) => Math.round(((src * 245) / 255) * a + dst * (1 - a));
  return [
    channel(texel[0], below[0]),
    channel(texel[1], below[1]),
    channel(texel[2], below[2]),
    255,
  ];
}

class Scene extends Picture {
  constructor() {
    const data = Buffer.alloc(WIDTH * HEIGHT * 4);
    for (let i = 0; i < data.length; i += 4) data.set(RAYWHITE, i);
    super(WIDTH, HEIGHT, data);
  }
  set(x, y, colour) {
    this.data.set(colour, (y * WIDTH + x) * 4);
  }
  // The floor: the 303 x 303 tile in four columns and two rows, later tiles on top
  floor(tile) {
    for (let column = 0; column <= 900; column += 300) {
      for (let row = 0; row <= 300; row += 300) this.sprite(tile, 0, 303, 303, column, row);
    }
    return this;
  }
  // Frame n of a sheet (frames side by side from the left) drawn at (x, y)
  sprite(sheet, frame, width, height, x, y) {
    for (let j = 0; j < height; ++j) {
      for (let i = 0; i < width; ++i) {
        const sx = x + i,
          sy = y + j;
        if (sx < 0 || sy < 0 || sx >= WIDTH || sy >= HEIGHT) continue;
        this.set(sx, sy, drawnOver(sheet.at(frame * width + i, j), this.at(sx, sy)));
      }
    }
    return this;
  }
  // The pixels of a reference rendering that are in the ink colour. A text
  // drawn at a size that is no whole multiple of the font's 10 pixels puts
  // glyph edges on half pixels, which two renderers round either way: with
  // `edgesRound` an edge there may lie one pixel off (see mismatches), while
  // whole-multiple sizes must match exactly
  text(reference, ink, within = WHOLE, edgesRound = false) {
    const under = edgesRound ? new Picture(WIDTH, HEIGHT, Buffer.from(this.data)) : null;
    for (let y = within.y; y < within.y + within.height; ++y) {
      for (let x = within.x; x < within.x + within.width; ++x) {
        if (isInk(reference, ink, x, y)) this.set(x, y, ink);
      }
    }
    if (edgesRound) (this.roundedEdges ||= []).push({ area: within, reference, ink, under });
    return this;
  }
}

function isInk(picture, ink, x, y) {
  const c = picture.at(x, y);
  return c[0] === ink[0] && c[1] === ink[1] && c[2] === ink[2];
}

function inside(area, x, y) {
  return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// A wrong pixel of such a text is an edge one pixel off if the reference has
// its colour (ink, or the ground beneath) on one side of it while the pixel on
// the other side is right, or is itself off along the other axis (a corner):
// a stroke that is missing or one too many is two or more pixels thick at
// these sizes, and is not excused
function inkAt(shot, text, x, y, tolerance) {
  const c = shot.at(x, y);
  const inked = near(c, text.ink, tolerance);
  return inked || near(c, text.under.at(x, y), tolerance) ? inked : null;
}
function offAlong(shot, text, x, y, dx, dy, inked) {
  return [1, -1].filter((s) => isInk(text.reference, text.ink, x + s * dx, y + s * dy) === inked);
}
function shiftedRight(shot, scene, text, x, y, tolerance) {
  const inked = inkAt(shot, text, x, y, tolerance);
  if (inked === null) return false;
  const right = (px, py) => near(shot.at(px, py), scene.at(px, py), tolerance);
  return [
    [1, 0],
    [0, 1],
  ].some(([dx, dy]) =>
    offAlong(shot, text, x, y, dx, dy, inked).some((s) => {
      const ox = x - s * dx,
        oy = y - s * dy;
      if (right(ox, oy)) return true;
      const other = inkAt(shot, text, ox, oy, tolerance);
      return other !== null && offAlong(shot, text, ox, oy, dy, dx, other).length > 0;
    }),
  );
}

// Pixels of the area whose colour differs beyond the tolerance
function mismatches(shot, scene, area = WHOLE, tolerance = 3) {
  let count = 0;
  for (let y = area.y; y < area.y + area.height; ++y) {
    for (let x = area.x; x < area.x + area.width; ++x) {
      if (near(shot.at(x, y), scene.at(x, y), tolerance)) continue;
      const text = (scene.roundedEdges || []).find((t) => inside(t.area, x, y));
      if (!text || !shiftedRight(shot, scene, text, x, y, tolerance)) ++count;
    }
  }
  return count;
}

// The box around the mismatched pixels, for a failure's message
function mismatchBox(shot, scene, area = WHOLE, tolerance = 3) {
  let box = null;
  for (let y = area.y; y < area.y + area.height; ++y) {
    for (let x = area.x; x < area.x + area.width; ++x) {
      if (near(shot.at(x, y), scene.at(x, y), tolerance)) continue;
      const text = (scene.roundedEdges || []).find((t) => inside(t.area, x, y));
      if (text && shiftedRight(shot, scene, text, x, y, tolerance)) continue;
      if (!box) box = { x0: x, y0: y, x1: x, y1: y, first: [x, y, shot.at(x, y), scene.at(x, y)] };
      box.x0 = Math.min(box.x0, x);
      box.x1 = Math.max(box.x1, x);
      box.y0 = Math.min(box.y0, y);
      box.y1 = Math.max(box.y1, y);
    }
  }
  return box ? JSON.stringify(box) : "none";
}

// Where a sprite frame best matches among the top-left corners of the search
// area, judged on the frame's opaque pixels: { x, y, misses, opaque }
function locate(shot, sheet, frame, width, height, corners) {
  const opaque = [];
  for (let j = 0; j < height; ++j) {
    for (let i = 0; i < width; ++i) {
      const texel = sheet.at(frame * width + i, j);
      if (texel[3] === 255) opaque.push([i, j, drawnOver(texel, RAYWHITE)]);
    }
  }
  const best = { x: 0, y: 0, misses: opaque.length + 1, opaque: opaque.length };
  for (let y = corners.y; y < corners.y + corners.height; ++y) {
    for (let x = corners.x; x < corners.x + corners.width; ++x) {
      if (x < 0 || y < 0 || x + width > shot.width || y + height > shot.height) continue;
      let misses = 0;
      for (const [dx, dy, colour] of opaque) {
        if (!near(shot.at(x + dx, y + dy), colour) && ++misses >= best.misses) break;
      }
      if (misses < best.misses) Object.assign(best, { x, y, misses });
    }
  }
  return best;
}

function countColour(shot, colour, area) {
  let count = 0;
  for (let y = area.y; y < area.y + area.height; ++y) {
    for (let x = area.x; x < area.x + area.width; ++x) {
      const c = shot.at(x, y);
      if (c[0] === colour[0] && c[1] === colour[1] && c[2] === colour[2]) ++count;
    }
  }
  return count;
}

// The best match of any of these sheets' frames within reach of a spot
function nearest(shot, sheets, frames, width, height, around, reach) {
  let best = null;
  for (const sheet of sheets) {
    for (let frame = 0; frame < frames; ++frame) {
      const m = locate(shot, resource(sheet), frame, width, height, {
        x: around.x - reach,
        y: around.y - reach,
        width: 2 * reach + 1,
        height: 2 * reach + 1,
      });
      if (!best || m.misses < best.misses) best = m;
    }
  }
  return best;
}

const PRISONER_W = 60,
  PRISONER_H = 94; // pixels
const COP_W = 60,
  COP_H = 87; // pixels

// Where the standing prisoner is, on the sheet of his facing (either, when
// facingLeft is not given)
function prisonerNear(shot, around, reach, facingLeft) {
  const sheets =
    facingLeft === undefined
      ? ["newPrisoner.png", "newPrisonerFlipped.png"]
      : [facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png"];
  return nearest(shot, sheets, 1, PRISONER_W, PRISONER_H, around, reach);
}

// Where a cop is, in any of his walking frames, facing either way
function copNear(shot, around, reach) {
  return nearest(shot, ["newCop.png", "newCopFlipped.png"], 3, COP_W, COP_H, around, reach);
}

module.exports = {
  WIDTH,
  HEIGHT,
  RAYWHITE,
  RED,
  BLACK,
  WHOLE,
  PRISONER_W,
  PRISONER_H,
  Picture,
  Scene,
  resource,
  resourcesDir,
  near,
  mismatches,
  mismatchBox,
  locate,
  countColour,
  prisonerNear,
  copNear,
};
