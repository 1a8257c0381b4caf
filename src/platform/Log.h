#pragma once
// The log: lines on stderr. Nothing in the game depends on it.
// - info: the developer's trace of what the game does ("spawning new enemy"). A player's terminal would
//   fill with it, so it reaches stderr only when verbose (--log, or a debug build).
// - notice: a line meant for the player (no sound device, no window): always written.
// - error: a failure a player can meet or a programmer's mistake: always written.
// Tests can capture the lines (capture()) to check that a failure was reported; capture keeps every
// line, verbose or not.

#include <string>
#include <string_view>
#include <vector>

namespace sw {

class Log {
public:
    enum class Level { Info, Notice, Error };
    struct Line {
        Level level;
        std::string text;
    };

    // On in debug builds; the sanitizer and release builds are as quiet as a player's.
    static const bool kVerboseByDefault;

    void info(std::string_view text);
    void notice(std::string_view text);
    void error(std::string_view text);

    // When on, lines are kept in lines() as well as written to stderr (tests).
    void capture(bool on) { capture_ = on; }
    // When off, nothing reaches stderr (benchmarks, noisy tests).
    void echo(bool on) { echo_ = on; }
    // When on, info lines reach stderr too.
    void verbose(bool on) { verbose_ = on; }
    bool verbose() const { return verbose_; }
    const std::vector<Line>& lines() const { return lines_; }
    int errorCount() const { return errors_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    void write(Level level, std::string_view text);
    std::vector<Line> lines_;
    bool capture_ = false;
    bool echo_ = true;
    bool verbose_ = kVerboseByDefault;
    int errors_ = 0;
};

} // namespace sw
