#include "real_rand.h"

#include <windows.h>

namespace rldouble {

// The stand-in's rand takes the place of the C runtime's in the program, whose
// own generator (another sequence than glibc's) is still there in msvcrt.dll
int realRand() {
    using RandFn = int(__cdecl*)(void);
    // Through the generic function type, which any function pointer may be cast to
    static RandFn crt = reinterpret_cast<RandFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "rand")));
    return crt();
}

} // namespace rldouble
