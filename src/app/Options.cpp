/*
 * Turns the argument list into an Options value, or into an error message at the first argument
 * that does not fit. parseOptions() walks the list once, and its value() helper takes the argument
 * that follows an option. Numbers and names are checked as they are met, and an option given twice
 * keeps its last value. The one rule that spans two options is checked after the walk.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/SeedCode.h"

namespace sw {

namespace {

// The largest window or screenshot side: 8192 x 8192 is 256 MiB a frame in RGBA, and a screenshot holds
// several copies of it. The window also refuses a size past what the GL can draw.
constexpr int kMaxSide = 8192;
// A week of play and then some: more is a mistake, not a run anyone waits for.
constexpr double kMaxMinutes = 10000;

// Accepts the text only if the number fills all of it: "12x" stops at the x, so ptr is short of
// end, and an empty text or one out of T's range sets ec. from_chars also takes no leading space
// or plus sign.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

} // namespace

// The limits and defaults are written out by hand here, so a change to kMaxSide, kMaxMinutes or
// the defaults in Options needs the same change in this text.
std::string usage() {
    return "usage: saltwind [options]\n"
           "  --help              show this help and exit\n"
           "  --version           print the version and exit\n"
           "  --headless          run without a window, sound or drawing\n"
           "  --frames N          run N frames, then exit\n"
           "  --scene NAME        open the scene NAME instead of the main menu\n"
           "  --seed N|CODE       seed the play and the first sea: a number, or a sea's code such as\n"
           "                      coral-anchor-gull; so a run can be replayed\n"
           "  --daily             sail today's daily voyage as a practice run\n"
           "  --profile PATH      keep the saved profile at PATH\n"
           "  --screenshot FILE   render offscreen and write the last frame to FILE (PNG)\n"
           "  --size WxH          window or screenshot size in pixels, up to 8192x8192 (default 1280x720)\n"
           "  --autopilot         let the autopilot play\n"
           "  --minutes M         autopilot: game minutes to play, at most 10000 (default 5)\n"
           "  --timings           print start-up, scene-load and memory figures on exit\n"
           "  --log               write the developer log to the terminal\n"
           "  --quality Q         low, medium or high (default: chosen from the graphics driver)\n"
           "  --render-scale S    draw the 3D view at S (0.25 to 1) of the window's resolution\n"
           "  --shadows KIND      blob, map (the sun's shadow map) or off (default: the player's setting)\n"
           "  --ghost FILE        sail a ghost ship from the track in FILE beside the player in play\n"
           "  --record-ghost FILE write the player's track in the longest play scene to FILE on exit\n";
}

// On an error the options hold whatever was read before it, so look at error first. --help and
// --version do not end the walk: a bad argument after them is still an error.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop's own ++i then steps past it.
        // On false r.error is already set and the caller only has to return r. An empty argument
        // passes, which is why the file options test for one themselves. So does a single dash:
        // "--frames -5" gets through here and fails the range test.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            // "--profile --headless" is a forgotten value, not a file named "--headless" (write
            // "./--headless" for that).
            if (args[i + 1].rfind("--", 0) == 0) {
                r.error = "option " + a + " needs a value, not the option \"" + args[i + 1] + "\"";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--timings") {
            o.timings = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) {
                return r;
            }
            // A long reads a minus sign, so -5 parses and needs the test of its own; 0 frames is
            // accepted.
            if (!parseNumber(v, n) || n < 0) {
                r.error = "--frames wants a whole number of frames, not \"" + v + "\"";
                return r;
            }
            o.frames = n;
        } else if (a == "--scene") {
            if (!value(o.scene)) {
                return r;
            }
        } else if (a == "--seed") {
            if (!value(v)) {
                return r;
            }
            // Stored first and tested after: an unset optional is how parseSeed() refuses a text.
            o.seed = parseSeed(v);
            if (!o.seed) {
                r.error = "--seed wants a whole number or a sea's code of three words, not \"" + v + "\"";
                return r;
            }
        } else if (a == "--daily") {
            o.daily = true;
        } else if (a == "--profile") {
            if (!value(o.profile)) {
                return r;
            }
            if (o.profile.empty()) {
                r.error = "--profile wants a path";
                return r;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) {
                return r;
            }
            if (o.screenshot.empty()) {
                r.error = "--screenshot wants a file name";
                return r;
            }
        } else if (a == "--ghost" || a == "--record-ghost") {
            // Both options share the checks, and the reference picks the field that value() writes
            // to.
            std::string& file = a == "--ghost" ? o.ghost : o.recordGhost;
            if (!value(file)) {
                return r;
            }
            if (file.empty()) {
                r.error = a + " wants a file name";
                return r;
            }
        } else if (a == "--size") {
            if (!value(v)) {
                return r;
            }
            std::size_t x = v.find('x');
            int w = 0, h = 0;
            // The test for a missing x has to come first: x + 1 would wrap to 0, and "800" would
            // read as 800x800. A second x is refused by parseNumber(), as "1280x720x2" leaves
            // "720x2" for the height.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
                !parseNumber(v.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
                r.error = "--size wants WIDTHxHEIGHT in pixels, such as 1280x720, at most " +
                          std::to_string(kMaxSide) + " a side, not \"" + v + "\"";
                return r;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--minutes") {
            if (!value(v)) {
                return r;
            }
            // end shows how far strtod got: for "5min" it stops at the m, short of the text's end.
            // An empty text needs its own test, because there end equals both the start and the
            // end.
            char* end = nullptr;
            double m = std::strtod(v.c_str(), &end);
            // strtod reads "inf", "nan" and 1e309 (as infinity): none of them is a length of play.
            if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(m) || !(m > 0) ||
                m > kMaxMinutes) {
                // The cast prints 10000; to_string of the double would print 10000.000000.
                r.error = "--minutes wants a positive number up to " +
                          std::to_string(static_cast<int>(kMaxMinutes)) + ", not \"" + v + "\"";
                return r;
            }
            o.minutes = m;
        } else if (a == "--quality") {
            if (!value(v)) {
                return r;
            }
            o.quality = qualityNamed(v);
            if (!o.quality) {
                r.error = "--quality wants low, medium or high, not \"" + v + "\"";
                return r;
            }
        } else if (a == "--render-scale") {
            if (!value(v)) {
                return r;
            }
            char* end = nullptr;
            float scale = std::strtof(v.c_str(), &end);
            // Written as "not inside the range" because a NaN fails every comparison: asking
            // whether it lies below or above the limits would let it through.
            if (v.empty() || end != v.c_str() + v.size() ||
                !(scale >= kMinRenderScale && scale <= kMaxRenderScale)) {
                // The range in this message is fixed text, while the test uses the constants; keep
                // the two in step.
                r.error = "--render-scale wants a number from 0.25 to 1, not \"" + v + "\"";
                return r;
            }
            o.renderScale = scale;
        } else if (a == "--shadows") {
            if (!value(v)) {
                return r;
            }
            o.shadows = shadowNamed(v);
            if (!o.shadows) {
                r.error = "--shadows wants blob, map or off, not \"" + v + "\"";
                return r;
            }
        } else {
            // A bare word without dashes ends up here too, as no argument is taken by position.
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    // Checked after the loop so that the two options conflict in either order.
    if (o.headless && !o.screenshot.empty()) {
        r.error = "--headless draws nothing, so it cannot take a --screenshot; leave out one of them";
    }
    return r;
}

} // namespace sw
