#pragma once
// What the cargo panel says beside its items: that the hold is empty while it holds nothing, and, for
// a moment after a chest is pressed away from the outpost (which only marks it for a later sale), where
// chests sell. Presentation only: it reads the items in the hold, their buttons' presses and whether
// the ship is at the outpost, and shows or hides nothing but its own notes.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class HoldNotes : public Component {
public:
    static constexpr const char* kEmptyWords = "Your hold is empty";
    static constexpr const char* kEmptyHint = "Loot wrecks and crates, or sail a voyage";
    static constexpr const char* kSellWords = "Sell chests at the outpost";

    // The grid the items are made under, the note over it while it is empty, the panel's standing hint
    // and the note that takes the hint's place for a moment.
    Ref<GameObject> items;
    Ref<GameObject> empty;
    Ref<GameObject> hint;
    Ref<GameObject> sellNote;
    // How long the note about where chests sell shows (real seconds: the hold freezes play).
    float noteSeconds = 2.5f;

    void onStart() override;
    void onFrame() override;
    bool noting() const { return noteLeft_ > 0; }

private:
    struct Seen {
        Ref<GameObject> item;
        int clicks = 0;
    };
    void show();
    std::vector<Seen> seen_;
    float noteLeft_ = 0;
    std::uint64_t lastFrame_ = 0;
};

} // namespace sw
