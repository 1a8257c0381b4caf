/*
 * Clamps each frame's real seconds to 0..kMaxFrameTime before advancing the clocks; at time scale
 * 0 game and live time stand still.
 */
#include "platform/Time.h"

#include <algorithm>

namespace sw {

void Time::tick(double realSeconds) {
    float real = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(kMaxFrameTime)));
    unscaled_ = real;
    delta_ = real * timeScale_;
    gameTime_ += delta_;
    realTime_ += real;
    if (timeScale_ > 0) {
        liveTime_ += real;
    }
    ++frames_;
}

} // namespace sw
