/*
 * Follows the game's pass log as it grows, turns its finished lines into passes and the seed, and
 * maps key names to the codes those passes hold. update() reads the new bytes and hands whole
 * lines to parse(), which throws on a line it does not know.
 */
#include "passes.h"

#include <raylib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace e2e {

bool Pass::keyDown(int key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Pass::buttonDown(int button) const {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

void PassRecord::update() {
    std::ifstream in(file_, std::ios::binary);
    // A log that cannot be opened yet is no error: the offset stays put and the next call tries
    // again.
    if (!in) {
        return;
    }
    in.seekg(offset_);
    std::string chunk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    offset_ += static_cast<long long>(chunk.size());
    partial_ += chunk;
    for (auto end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
        parse(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
}

void PassRecord::parse(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "seed") {
        unsigned seed = 0;
        in >> seed;
        seed_ = seed;
        return;
    }
    if (word != "pass") {
        throw std::runtime_error("the game's pass log holds an unknown line: " + line);
    }
    Pass p;
    in >> p.number >> p.time >> p.pointerX >> p.pointerY >> word;
    // Codes count as keys until the word "buttons" switches the target: "65 68 buttons 0" gives
    // the keys 65 and 68 and the button 0.
    std::vector<int>* codes = &p.keys;
    for (std::string item; in >> item;) {
        if (item == "buttons") {
            codes = &p.buttons;
        } else {
            codes->push_back(std::stoi(item));
        }
    }
    // Passes count up from 0 without a gap, so a pass's number is also its index in passes_.
    if (in.bad() || p.number != static_cast<long>(passes_.size())) {
        throw std::runtime_error("the game's pass log is out of order at: " + line);
    }
    passes_.push_back(std::move(p));
}

int raylibKey(const std::string& xdotoolName) {
    static const std::map<std::string, int> codes{
        {"Left", KEY_LEFT},    {"Right", KEY_RIGHT}, {"Up", KEY_UP},   {"Down", KEY_DOWN},
        {"a", KEY_A},          {"d", KEY_D},         {"w", KEY_W},     {"s", KEY_S},
        {"e", KEY_E},          {"p", KEY_P},         {"F12", KEY_F12}, {"Escape", KEY_ESCAPE},
        {"Return", KEY_ENTER}, {"F11", KEY_F11}};
    // A chord such as alt+Return is seen by the key that comes last
    const std::string key = xdotoolName.substr(xdotoolName.rfind('+') + 1);
    // For a name without a plus sign rfind gave npos, and npos + 1 wraps to 0, so the key is the
    // whole name.
    auto found = codes.find(key);
    if (found == codes.end()) {
        throw std::runtime_error("no raylib code known for the key " + xdotoolName);
    }
    return found->second;
}

} // namespace e2e
