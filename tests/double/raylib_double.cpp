#include "raylib_double.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <deque>

#include "real_rand.h"

namespace {

struct State {
    bool windowOpen = false;
    bool failWindow = false;
    int fps = 0;
    int begun = 0;
    int ended = 0;
    bool inFrame = false;
    // Negative means no frame limit.
    int closeAfter = -1;
    int clears = 0;
    Color clearColor{};
    std::size_t drawsAtClear = 0; // draws recorded before the last clear
    bool clearInFrame = false;
    // Starts at 1 because id 0 marks a texture that failed to load.
    unsigned nextId = 1;
    std::map<std::string, int> loads;
    std::map<unsigned, std::string> paths;
    std::set<std::string> missing;
    std::vector<rldouble::Draw> draws;
    rldouble::Input input;
    std::deque<rldouble::Input> scripted;
    std::deque<int> randValues;
    int randCalls = 0;
    bool clockSet = false;
    std::time_t clock = 0;
    std::time_t windowOpeningTime = 0; // seconds InitWindow takes on the clock
};

State& state() {
    // Built on the first call, so code that runs before main can use it too.
    static State s;
    return s;
}

bool fileExists(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// Width and height from a PNG's IHDR chunk, 0 x 0 if it is not a PNG
void pngSize(const char* path, int& w, int& h) {
    // Set first, so that each early way out leaves 0 x 0.
    w = h = 0;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return;
    unsigned char b[24];
    if (std::fread(b, 1, sizeof b, f) == sizeof b && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        // The size is stored with the highest byte first: bytes 0, 0, 1, 47 give 256 + 47 = 303.
        w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
        h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    }
    std::fclose(f);
}

} // namespace

namespace rldouble {

void reset() {
    state() = State{};
}
void hold(std::set<int> keys) {
    state().input.keys = std::move(keys);
}
void pointAt(float x, float y) {
    state().input.mouse = {x, y};
}
void click(int button) {
    if (button == MOUSE_BUTTON_LEFT)
        state().input.leftPressed = true;
    else
        state().input.otherButtonsPressed.insert(button);
}
void script(std::vector<Input> frames) {
    // Replaces what was left of an earlier script. While a script is set, each BeginDrawing
    // overwrites the input, including what hold, pointAt or click put there.
    state().scripted.assign(frames.begin(), frames.end());
}
void scriptRand(std::vector<int> values) {
    state().randValues.assign(values.begin(), values.end());
}
int randCalls() {
    return state().randCalls;
}
void setClock(std::time_t now, std::time_t windowOpeningSeconds) {
    State& s = state();
    s.clockSet = true;
    s.clock = now;
    s.windowOpeningTime = windowOpeningSeconds;
}
bool setClockNow(std::time_t& now) {
    // Written even when the clock is unset, so the caller must go by the result and not by the
    // value.
    now = state().clock;
    return state().clockSet;
}
void closeAfterFrames(int frames) {
    state().closeAfter = frames;
}
void makeMissing(const std::string& path) {
    state().missing.insert(path);
}
void failWindow(bool fail) {
    state().failWindow = fail;
}

const std::vector<Draw>& draws() {
    return state().draws;
}
void clearDraws() {
    state().draws.clear();
}
std::vector<Draw> drawsOfFrame(int frame) {
    std::vector<Draw> out;
    // Frames count from 1; draws made before the first BeginDrawing carry 0, and those made after
    // an EndDrawing still carry the frame just ended.
    for (const Draw& d : state().draws)
        if (d.frame == frame)
            out.push_back(d);
    return out;
}
int framesBegun() {
    return state().begun;
}
int framesEnded() {
    return state().ended;
}
int loadCount(const std::string& path) {
    // Looked up with find, as indexing would add an entry for a path that was never loaded.
    auto it = state().loads.find(path);
    return it == state().loads.end() ? 0 : it->second;
}
int totalLoads() {
    int n = 0;
    for (const auto& [path, count] : state().loads)
        n += count;
    return n;
}
std::string pathOfTexture(unsigned id) {
    auto it = state().paths.find(id);
    return it == state().paths.end() ? std::string() : it->second;
}
bool windowOpen() {
    return state().windowOpen;
}
int targetFps() {
    return state().fps;
}
int clearCount() {
    return state().clears;
}
Color lastClearColor() {
    return state().clearColor;
}
std::size_t drawsBeforeLastClear() {
    return state().drawsAtClear;
}
bool lastClearInFrame() {
    return state().clearInFrame;
}

} // namespace rldouble

// ---------------------------------------------------------------- raylib's own names
extern "C" {

void InitWindow(int, int, const char*) {
    State& s = state();
    s.windowOpen = !s.failWindow;
    // Time passes even when the window fails to open.
    s.clock += s.windowOpeningTime;
}
bool IsWindowReady(void) {
    return state().windowOpen;
}
void CloseWindow(void) {
    state().windowOpen = false;
}
void SetTargetFPS(int fps) {
    state().fps = fps;
}

bool WindowShouldClose(void) {
    State& s = state();
    // With a limit of 3 this turns true once the third EndDrawing has run; a limit of 0 is true
    // from the start.
    return !s.windowOpen || (s.closeAfter >= 0 && s.ended >= s.closeAfter);
}

void BeginDrawing(void) {
    State& s = state();
    // A script of A and B serves A in the first frame and B in the second. B then stays queued
    // without its button presses, so its held keys and pointer last while its click happens once.
    if (!s.scripted.empty()) {
        s.input = s.scripted.front();
        if (s.scripted.size() > 1)
            s.scripted.pop_front();
        else
            s.scripted.front().leftPressed = false, s.scripted.front().otherButtonsPressed.clear();
    }
    s.begun++;
    s.inFrame = true;
}

void EndDrawing(void) {
    State& s = state();
    s.ended++;
    s.inFrame = false;
    // A press is reported in one frame only
    s.input.leftPressed = false;
    s.input.otherButtonsPressed.clear();
}

void ClearBackground(Color color) {
    State& s = state();
    s.clears++;
    s.clearColor = color;
    s.drawsAtClear = s.draws.size();
    s.clearInFrame = s.inFrame;
}

Texture2D LoadTexture(const char* fileName) {
    State& s = state();
    // Counted before the file is looked for, so failed loads count as well.
    s.loads[fileName]++;
    Texture2D t{};
    if (s.missing.count(fileName) || !fileExists(fileName))
        return t;
    // Each successful load gets its own id, even for a path loaded before; paths leads every such
    // id back to its file.
    t.id = s.nextId++;
    pngSize(fileName, t.width, t.height);
    t.mipmaps = 1;
    t.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    s.paths[t.id] = fileName;
    return t;
}

void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    rldouble::Draw d;
    d.kind = rldouble::Draw::Texture;
    d.frame = state().begun;
    d.textureId = texture.id;
    d.path = rldouble::pathOfTexture(texture.id);
    d.source = source;
    d.position = position;
    d.tint = tint;
    state().draws.push_back(d);
}

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    rldouble::Draw d;
    d.kind = rldouble::Draw::Text;
    d.frame = state().begun;
    d.text = text;
    d.x = posX;
    d.y = posY;
    d.size = fontSize;
    d.color = color;
    state().draws.push_back(d);
}

const char* TextFormat(const char* text, ...) {
    // One buffer serves all calls, so a result holds only until the next call. DrawText copies it
    // into its record at once.
    static char buffer[1024];
    va_list args;
    va_start(args, text);
    std::vsnprintf(buffer, sizeof buffer, text, args);
    va_end(args);
    return buffer;
}

bool IsKeyDown(int key) {
    return state().input.keys.count(key) > 0;
}

bool IsMouseButtonPressed(int button) {
    if (button == MOUSE_BUTTON_LEFT)
        return state().input.leftPressed;
    return state().input.otherButtonsPressed.count(button) > 0;
}

Vector2 GetMousePosition(void) {
    return state().input.mouse;
}

bool CheckCollisionPointRec(Vector2 p, Rectangle r) {
    // raylib 6: the right and bottom edges are outside
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool CheckCollisionRecs(Rectangle a, Rectangle b) {
    // Strict comparisons: a box from x 0 to 10 and one starting at x 10 only touch and do not
    // collide.
    return a.x < b.x + b.width && a.x + a.width > b.x && a.y < b.y + b.height &&
           a.y + a.height > b.y;
}

int rand(void) {
    State& s = state();
    // Scripted values count as calls too.
    s.randCalls++;
    if (!s.randValues.empty()) {
        int v = s.randValues.front();
        s.randValues.pop_front();
        return v;
    }
    return rldouble::realRand();
}

} // extern "C"
