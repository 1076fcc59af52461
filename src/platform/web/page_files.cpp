#include "platform/web/page_files.h"

#include <emscripten/emscripten.h>
#include <raylib.h>

namespace {

// A copy of the whole file in the game's memory, for raylib to free, and its
// size; null for a file the page does not hold as a plain file in memory.
// The file system's path walk, a good part of the cost, is made once a name:
// the node found stays the file's for as long as its folder holds it
EM_JS(unsigned char*, pageFileCopy, (const char* path, int* size), {
    var name = UTF8ToString(path);
    var known = Module.pageFileNodes || (Module.pageFileNodes = new Map());
    var node = known.get(name);
    try {
        if (!node || FS.lookupNode(node.parent, node.name) != node) {
            node = FS.lookupPath(name, {follow : true}).node;
            known.set(name, node);
        }
    } catch (e) {
        known.delete(name);
        return 0;
    }
    if (!FS.isFile(node.mode) || !node.contents || node.usedBytes == undefined)
        return 0;
    var length = node.usedBytes;
    var copy = _malloc(Math.max(length, 1));
    if (!copy)
        return 0;
    HEAPU8.set(node.contents.subarray(0, length), copy);
    HEAP32[size >> 2] = length;
    return copy;
});

unsigned char* loadThroughThePage(const char* fileName, int* dataSize) {
    unsigned char* data = pageFileCopy(fileName, dataSize);
    if (data != nullptr) {
        TraceLog(LOG_INFO, "FILEIO: [%s] File loaded successfully", fileName);
        return data;
    }
    // raylib's own reading, with its own lines for a file missing or damaged
    SetLoadFileDataCallback(nullptr);
    data = LoadFileData(fileName, dataSize);
    SetLoadFileDataCallback(loadThroughThePage);
    return data;
}

} // namespace

void readFilesThroughThePage() {
    SetLoadFileDataCallback(loadThroughThePage);
}

// The size of what a file load hands the game, -1 for nothing: the page's
// tests compare it with each picture's own size
extern "C" EMSCRIPTEN_KEEPALIVE int loadedFileSize(const char* fileName) {
    int size = 0;
    unsigned char* data = LoadFileData(fileName, &size);
    if (data == nullptr)
        return -1;
    UnloadFileData(data);
    return size;
}
