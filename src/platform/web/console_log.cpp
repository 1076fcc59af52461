#include "platform/web/console_log.h"

#include <emscripten/emscripten.h>
#include <raylib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The lines of this task gather on the page, and go to the console as one
// message once the task's script has run, after an abort too
EM_JS(void, keepLogLine, (const char* line), {
    if (!Module.logLines) {
        Module.logLines = [];
        queueMicrotask(function() {
            console.log(Module.logLines.join("\n"));
            Module.logLines = null;
        });
    }
    Module.logLines.push(UTF8ToString(line));
});

const char* levelName(int level) {
    switch (level) {
    case LOG_TRACE:
        return "TRACE: ";
    case LOG_DEBUG:
        return "DEBUG: ";
    case LOG_INFO:
        return "INFO: ";
    case LOG_WARNING:
        return "WARNING: ";
    case LOG_ERROR:
        return "ERROR: ";
    case LOG_FATAL:
        return "FATAL: ";
    default:
        return "";
    }
}

// Each line as raylib writes it to standard output
void logLine(int level, const char* text, va_list args) {
    constexpr int lineLength = 1024; // bytes, past raylib's own 256
    char line[lineLength];
    const int prefix = std::snprintf(line, sizeof line, "%s", levelName(level));
    std::vsnprintf(line + prefix, sizeof line - static_cast<std::size_t>(prefix), text, args);
    keepLogLine(line);
    // raylib ends the program on a fatal error, and leaves that to the callback
    if (level == LOG_FATAL)
        std::exit(EXIT_FAILURE);
}

} // namespace

void logToBrowserConsole() {
    SetTraceLogCallback(logLine);
}
