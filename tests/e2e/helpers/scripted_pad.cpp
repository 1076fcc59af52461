// The pad reader of a test build of the game, in place of GLFW's: a pad
// cannot be faked on this machine (no /dev/uinput), so this one follows a
// script that the end-to-end case writes, and the rest of the game's way from
// a pad to raylib runs as in the real game. The file named by CELLDASH_E2E_PAD
// holds one line: a serial number, a count of passes, and what the pad holds
// ("south", "west", "start", "up", "down", "left", "right", "stick X Y",
// "trigger T"). A new serial holds that for exactly that many passes; then the
// pad rests, and the serial goes into the file's name with ".done" added
#include "platform/gamepad_edge.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

long heldSerial = 0;
long doneSerial = 0;
int passesLeft = 0;
PadState held;

PadState parse(std::istringstream& words) {
    PadState pad;
    for (std::string word; words >> word;) {
        if (word == "south")
            pad.south = true;
        else if (word == "west")
            pad.west = true;
        else if (word == "start")
            pad.start = true;
        else if (word == "up")
            pad.dpadUp = true;
        else if (word == "down")
            pad.dpadDown = true;
        else if (word == "left")
            pad.dpadLeft = true;
        else if (word == "right")
            pad.dpadRight = true;
        else if (word == "stick")
            words >> pad.stickX >> pad.stickY;
        else if (word == "trigger")
            words >> pad.rightTrigger;
    }
    return pad;
}

} // namespace

PadState readPads() {
    const char* script = std::getenv("CELLDASH_E2E_PAD");
    if (script == nullptr)
        return {};
    std::ifstream file(script);
    std::string line;
    if (std::getline(file, line)) {
        std::istringstream words(line);
        long serial = 0;
        int passes = 0;
        if (words >> serial >> passes && serial != heldSerial) {
            heldSerial = serial;
            passesLeft = passes;
            held = parse(words);
        }
    }
    if (passesLeft > 0) {
        --passesLeft;
        return held;
    }
    if (doneSerial != heldSerial) {
        doneSerial = heldSerial;
        std::ofstream(std::string(script) + ".done", std::ios::trunc) << heldSerial << '\n';
    }
    return {};
}
