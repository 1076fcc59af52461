// The C library's own rand, which the stand-in's rand hands on to once its
// scripted values are used up; each system reaches it its own way
#pragma once

namespace rldouble {
int realRand();
}
