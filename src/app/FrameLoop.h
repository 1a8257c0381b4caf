#pragma once
// The program's frame: one call of step() runs one whole frame against a window (its events, the
// bot's inputs, the runtime's frame, drawing, presenting, the sound listener). The desktop calls it in
// a loop; the web build hands it to the browser's animation frames, so nothing here blocks or sleeps
// on the web.
//
// On a window on screen with the real clock, frames are paced (app/FramePacing.h): they run at the
// player's frame rate (the desktop waits between them, the web lets animation frames go by), the 3D
// view's render scale gives way to hold it, and a frame is drawn only when something changed or the
// world is in play; an idle loop runs its frames slowly and wakes at once for input. Fixed-step runs
// and offscreen windows draw every frame as fast as they can, as before.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/FramePacing.h"

namespace sw {

class ReplayDesk;
class Runtime;
class Window;

struct LoopOptions {
    // Stop after this many frames (unset: until the window closes).
    std::optional<long> frames;
    // Each frame lasts exactly this long (screenshots replay exactly); 0 uses the real clock, counted
    // in whole microseconds so that a recording holds exactly what each frame was given.
    double fixedStep = 0;
    // Written as a PNG after the last frame.
    std::filesystem::path screenshot;
    // Draw only the first and the last frame (screenshots of a late moment need not draw the rest:
    // drawing changes nothing in the game).
    bool drawFirstAndLastOnly = false;
    // False: a window on screen draws every frame at the full render scale, unpaced, as fixed-step runs
    // and offscreen windows do (a benchmark timing what a frame costs).
    bool paced = true;
    // Set from a signal handler to end the loop in an orderly way.
    const volatile std::sig_atomic_t* stop = nullptr;
    // Runs after the events of each frame and before Runtime::frame() (a bot's inputs); false ends
    // the loop.
    std::function<bool()> beforeFrame;
    // Runs right after Runtime::frame() (a recorder's checksums and saves).
    std::function<void()> afterFrame;
    // While it plays a recording, it runs the frame instead (no beforeFrame, no afterFrame).
    ReplayDesk* replays = nullptr;
};

class FrameLoop {
public:
    FrameLoop(Runtime& runtime, Window& window, LoopOptions options);
    // Runs one frame; false once the loop is over (window closed, frames run, stop set, bot done).
    bool step();
    // Runs step() until it returns false; "" or what went wrong (a screenshot that could not be
    // written).
    std::string run();
    const std::string& error() const { return error_; }
    long frames() const { return frame_; }
    // Frames drawn (and presented) so far.
    long drawn() const { return drawn_; }

private:
    using Clock = std::chrono::steady_clock;
    // Seconds on the loop's clock.
    double now() const;
    // Paced loops: whether this tick runs a frame (the desktop waits until it does).
    bool due();
    // Paced loops: whether the frame that just ran is drawn; feeds the governor.
    bool drawWanted();
    Runtime& runtime_;
    Window& window_;
    LoopOptions options_;
    Clock::time_point last_ = Clock::now();
    long frame_ = 0;
    long drawn_ = 0;
    std::string error_;
    // Real-clock frames on a screen are paced.
    bool paced_ = false;
    const Clock::time_point start_ = Clock::now();
    FrameSkipper skipper_;
    DisplayRate display_;
    PaceGovernor governor_;
    IdleDraw idle_;
    double ranAt_ = 0;
    std::uint64_t reported_ = 0;
    // When the last frame drawn at the paced rate was drawn; unset after a frame that was not.
    std::optional<double> drawnAt_;
};

// Moves the sound listener to the first enabled camera of the active scene.
void followCameraWithListener(Runtime& runtime);

} // namespace sw
