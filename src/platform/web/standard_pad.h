// A pad as a browser gives it in the Gamepad API's standard layout: its
// buttons and axes by their places in that layout
#pragma once

#include "platform/gamepad.h"

// One pad's controls from its buttons (down or not, and how far pulled in,
// 0 to 1) and axes (-1 to 1); places past the counts the pad has read as at rest
PadState fromStandardLayout(int buttonCount, const int* buttonDown, const double* buttonValue,
                            int axisCount, const double* axes);
