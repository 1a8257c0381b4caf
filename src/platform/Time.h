#pragma once
// The frame clock, fed with ticks of real time.
//
// Frame time is real time clamped to kMaxFrameTime, so a long hitch counts as at most 0.1 s. Game time
// is frame time times the time scale, one process-wide value that survives scene loads.

#include <cstdint>

namespace sw {

class Time {
public:
    static constexpr float kMaxFrameTime = 0.1f;

    // Starts a new frame that lasted `realSeconds` (negative counts as 0).
    void tick(double realSeconds);

    // Game seconds of this frame (frame time times the time scale): 0 while play is frozen.
    float deltaTime() const { return delta_; }
    // Real seconds of this frame, clamped.
    float unscaledDeltaTime() const { return unscaled_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Game seconds since the runtime started.
    double time() const { return gameTime_; }
    // Real (clamped) seconds since the runtime started.
    double realTime() const { return realTime_; }
    // Real (clamped) seconds of the frames that ran with the time scale above 0: what the sea's waves
    // roll by, so that they stand still with the rest of the world while play is paused.
    double liveTime() const { return liveTime_; }
    std::uint64_t frameCount() const { return frames_; }

private:
    float delta_ = 0;
    float unscaled_ = 0;
    float timeScale_ = 1;
    double gameTime_ = 0;
    double realTime_ = 0;
    double liveTime_ = 0;
    std::uint64_t frames_ = 0;
};

} // namespace sw
