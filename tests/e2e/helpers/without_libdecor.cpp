// A machine without libdecor, for a game run with this library preloaded: every
// dlopen of libdecor fails, as on a system that lacks it, and GLFW then draws
// the window's frame itself
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (file != nullptr && std::strstr(file, "libdecor") != nullptr)
        return nullptr;
    return next(file, mode);
}
