#pragma once
// The developer log: informational and error lines on stderr. Nothing in the game depends on it.
// Tests can capture the lines (capture()) to check that a failure was reported.

#include <string>
#include <string_view>
#include <vector>

namespace sw {

class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    void info(std::string_view text);
    void error(std::string_view text);

    // When on, lines are kept in lines() as well as written to stderr (tests).
    void capture(bool on) { capture_ = on; }
    // When off, nothing reaches stderr (benchmarks, noisy tests).
    void echo(bool on) { echo_ = on; }
    const std::vector<Line>& lines() const { return lines_; }
    int errorCount() const { return errors_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    void write(Level level, std::string_view text);
    std::vector<Line> lines_;
    bool capture_ = false;
    bool echo_ = true;
    int errors_ = 0;
};

} // namespace sw
