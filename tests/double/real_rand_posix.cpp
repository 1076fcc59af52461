#include "real_rand.h"

#include <dlfcn.h>

namespace rldouble {

// The stand-in's rand hides the C library's from the program: the next one in
// the lookup order is the real one
int realRand() {
    using RandFn = int (*)(void);
    static RandFn next = reinterpret_cast<RandFn>(dlsym(RTLD_NEXT, "rand"));
    return next();
}

} // namespace rldouble
