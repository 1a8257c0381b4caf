#pragma once
// Vibration: short rumbles that presentation code asks for (a shot fired, a hit taken).
//
// This class is also the headless backend: it plays nothing and keeps every request that reached it,
// oldest first, so that tests can check them. The window build swaps in a backend that plays on every
// plugged-in controller that can vibrate. In front of any backend sits the player's on/off switch: on
// unless turned off; while off, requests go nowhere and are not kept.

#include <vector>

namespace sw {

struct Rumble {
    // Motor strengths from 0 to 1: the heavy low-frequency one and the light high-frequency one.
    float low = 0;
    float high = 0;
    int milliseconds = 0;
    bool operator==(const Rumble&) const = default;
};

class Haptics {
public:
    virtual ~Haptics() = default;

    bool enabled() const { return enabled_; }
    // The player's switch (the settings keep it).
    void setEnabled(bool on) { enabled_ = on; }
    // Asks for a vibration; nothing while switched off.
    void rumble(const Rumble& r) {
        if (enabled_) {
            play(r);
        }
    }
    // What reached this backend, oldest first (the headless backend keeps everything; others nothing).
    const std::vector<Rumble>& played() const { return played_; }

protected:
    virtual void play(const Rumble& r) { played_.push_back(r); }

private:
    bool enabled_ = true;
    std::vector<Rumble> played_;
};

} // namespace sw
