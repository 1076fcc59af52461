#include "platform/parent_console.h"

// A terminal or a launcher hands the game its outputs, whatever starts it
void useParentConsole() {}
