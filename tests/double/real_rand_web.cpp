#include "real_rand.h"

#include <cstdlib>

namespace rldouble {

// A static WebAssembly link has no next library to look rand up in, so there
// the stand-in's own rand is renamed out of the way (tests/double/stand_in.cmake) and the
// name rand is the C library's
int realRand() {
    return std::rand();
}

} // namespace rldouble
