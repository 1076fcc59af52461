/*
 * Each call uses up a number; TextFormat's buffer is later reused.
 */
#include "platform/screenshot_name.h"

#include <raylib.h>

namespace {

int screenshotCount = 0;

} // namespace

const char* nextScreenshotName() {
    return TextFormat("screenshot%03i.png", screenshotCount++);
}
