#pragma once
// What the program offers the game about recorded voyages: the menu asks whether there is one to
// watch and asks for it. The runtime's own answer is "none"; the program (app/) sets the real one,
// which keeps the recordings and plays them.

namespace sw {

class Replays {
public:
    virtual ~Replays() = default;
    // Whether a recording can be watched now.
    virtual bool canWatch() const { return false; }
    // Starts the latest recording once this frame is over (the menu's button).
    virtual void watchLatest() {}
};

} // namespace sw
