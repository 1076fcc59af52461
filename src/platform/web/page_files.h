// The game's files in a browser, read in one call to the page each. The page
// unpacks the pictures into emscripten's in-memory file system before main;
// reading one through the C library costs five calls out of WebAssembly (open,
// three seeks, read and close), each walking the file system's JavaScript, and
// the game reads 424 of them before its first frame
#pragma once

// raylib's file loads read through the page from now on, each logging the
// line raylib logs for it; a file the page cannot hand over whole is read
// as raylib reads it
void readFilesThroughThePage();
