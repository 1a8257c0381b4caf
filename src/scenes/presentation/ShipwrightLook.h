#pragma once
// How the shipwright's catalogue reads: a BUY that the balance cannot pay for is greyed (a press still
// does nothing, as before), and the item fitted to the ship shows a FITTED badge in place of its SELECT
// beside the tint the shipwright gives it, so it neither reads as a colour of the catalogue nor offers
// to fit what is fitted already. Presentation only: it reads the catalogue's cards and the balance, and
// changes only their looks (the button under the badge answers a press as before).

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class Store;

class ShipwrightLook : public Component {
public:
    Ref<Store> store;
    // The FITTED badge of each catalogue item, in catalogue order (hidden unless chosen).
    std::vector<Ref<GameObject>> chosenMarks;
    // The buttons' own colour, and the grey of one that cannot be paid for.
    Color affordable = Color::white();
    static constexpr Color kUnaffordable{0.50f, 0.52f, 0.56f, 1};

    void onFrame() override;
    // Whether the item's button reads as one that cannot be paid for.
    bool greyed(int item) const;
};

} // namespace sw
