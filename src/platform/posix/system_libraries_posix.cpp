#include "platform/system_libraries.h"

// The libraries that GLFW opens on Linux (X11, GL) may come and go with it
void keepSystemLibraries() {}
