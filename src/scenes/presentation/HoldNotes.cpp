#include "scenes/presentation/HoldNotes.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/Time.h"
#include "scenes/presentation/Overlay.h"
#include "trade/Item.h"
#include "trade/OutpostStore.h"

namespace sw {

void HoldNotes::onStart() {
    noteLeft_ = 0;
    lastFrame_ = time().frameCount();
    show();
}

void HoldNotes::onFrame() {
    // A note belongs to the press that raised it: the panel closed and opened again starts without it.
    std::uint64_t frame = time().frameCount();
    noteLeft_ = frame == lastFrame_ + 1 ? std::max(0.0f, noteLeft_ - time().unscaledDeltaTime()) : 0;
    lastFrame_ = frame;
    show();
}

void HoldNotes::show() {
    int held = 0;
    std::vector<Seen> now;
    if (GameObject* grid = items.get()) {
        for (GameObject* item : grid->transform().children()) {
            if (item->destroyPending()) {
                continue;
            }
            ++held;
            const Button* button = item->getComponent<Button>();
            int clicks = button ? button->clicks() : 0;
            auto before =
                std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.item.get() == item; });
            // A chest pressed away from the outpost is only marked for sale: say where it sells.
            if (before != seen_.end() && clicks > before->clicks && isChestItem(*item) &&
                !OutpostStore::nearStore) {
                noteLeft_ = noteSeconds;
            }
            now.push_back({Ref<GameObject>(*item), clicks});
        }
    }
    seen_ = std::move(now);
    overlay::show(empty, held == 0);
    overlay::show(sellNote, noteLeft_ > 0);
    overlay::show(hint, noteLeft_ <= 0);
}

} // namespace sw
