/*
 * Sends info, notice and error lines through one write(), which decides separately whether to
 * print a line and whether to keep it.
 */
#include "Log.h"

#include <cstdio>

namespace sw {

#ifdef SALTWIND_DEV_LOG
const bool Log::kVerboseByDefault = true;
#else
const bool Log::kVerboseByDefault = false;
#endif

void Log::info(std::string_view text) {
    write(Level::Info, text);
}

void Log::notice(std::string_view text) {
    write(Level::Notice, text);
}

void Log::error(std::string_view text) {
    // Counted even with echo and capture both off; clear() does not reset it.
    ++errors_;
    write(Level::Error, text);
}

bool Log::contains(std::string_view fragment) const {
    for (const Line& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::write(Level level, std::string_view text) {
    if (echo_ && (level != Level::Info || verbose_)) {
        // A string_view need not end in a null, so its length is passed as the precision, which
        // must be an int.
        std::fprintf(stderr, "saltwind: %s%.*s\n", level == Level::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
    if (capture_) {
        lines_.push_back({level, std::string(text)});
    }
}

} // namespace sw
