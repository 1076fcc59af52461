// A stand-in for the few raylib functions the game calls. It is linked in place
// of raylib, so the game's own code runs unchanged: it records every draw,
// counts texture loads and serves scripted keys and mouse, frame by frame.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rldouble {

struct Draw {
    enum Kind { Texture, Text } kind = Texture;
    int frame = 0;              // which BeginDrawing/EndDrawing bracket it fell into
    unsigned textureId = 0;     // Texture
    std::string path;           // Texture: file the texture was loaded from ("" for id 0)
    Rectangle source{};         // Texture
    Vector2 position{};         // Texture
    Color tint{};               // Texture
    std::string text;           // Text
    int x = 0, y = 0, size = 0; // Text
    Color color{};              // Text
};

// The input of one frame: keys held, pointer, and whether the left button went down
struct Input {
    std::set<int> keys;
    Vector2 mouse{0, 0};
    bool leftPressed = false;
    std::set<int> otherButtonsPressed; // right or middle button presses
};

// Back to a fresh library: no window, no draws, no loads, no input
void reset();

// Input used from now on until changed; a click lasts for the next frame only
void hold(std::set<int> keys);
void pointAt(float x, float y);
void click(int button = MOUSE_BUTTON_LEFT);
// Inputs served one per frame from the next BeginDrawing on; the last one stays
void script(std::vector<Input> frames);
// WindowShouldClose reports true once this many frames have ended
void closeAfterFrames(int frames);
// Paths that load as id 0 even if the file exists
void makeMissing(const std::string& path);
// InitWindow fails to open the window (IsWindowReady false)
void failWindow(bool fail);

// The standard library's rand is served from here too: scripted values first,
// then the real generator; every call is counted
void scriptRand(std::vector<int> values);
int randCalls();
// The C library's time is served from here too: the real clock until this is
// called, then a clock standing at now that only InitWindow moves on, by
// windowOpeningSeconds
void setClock(std::time_t now, std::time_t windowOpeningSeconds);
// The clock that setClock started, where it stands now; false while it is unset
bool setClockNow(std::time_t& now);

const std::vector<Draw>& draws();          // every draw since reset
void clearDraws();                         // forget the draws so far (long runs)
std::vector<Draw> drawsOfFrame(int frame); // draws made within one frame
int framesBegun();                         // BeginDrawing calls so far
int framesEnded();                         // EndDrawing calls so far
int loadCount(const std::string& path);
int totalLoads();
std::string pathOfTexture(unsigned id);
bool windowOpen();
int targetFps();
int clearCount();
Color lastClearColor();
std::size_t drawsBeforeLastClear(); // how many draws had been made when the window was last cleared
bool lastClearInFrame();            // the last clear came between BeginDrawing and EndDrawing

} // namespace rldouble
