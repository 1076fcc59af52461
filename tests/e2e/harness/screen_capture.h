// What the player sees: a capture of the whole X screen, and how it shows the
// game's 960 x 540 picture enlarged at a whole multiple
#pragma once

#include "game_session.h"
#include "pictures.h"

#include <optional>
#include <string>

namespace e2e {

// Where the picture lies on the screen
struct Place {
    int multiple, left, top; // device pixels per game pixel; the picture's corner
};

// The whole X screen of the session as a PNG in the session's folder
Screenshot captureScreen(GameSession& game, const std::string& name);

// Device pixels of a screen capture that are not the frame enlarged at the
// place, the rest of the area black. A moving picture is judged where the frames
// before and after the capture agree. Pixels in the unseen area (a cursor that
// the desktop draws into the screen) are not judged
int offEnlarged(const Screenshot& screen, const Screenshot& before, const Screenshot& after,
                Place at, Area area, std::optional<Area> unseen = std::nullopt);
int offEnlarged(const Screenshot& screen, const Screenshot& frame, Place at, Area area,
                std::optional<Area> unseen = std::nullopt);

// The place where the capture shows the frame enlarged this many times, each
// game pixel a block of device pixels of its colour, where a desktop put the
// window; none where no place does
std::optional<Place> findEnlarged(const Screenshot& screen, const Screenshot& frame, int multiple,
                                  std::optional<Area> unseen = std::nullopt);

} // namespace e2e
