/*
 * Each frame this walks the catalogue in order, reads every item's card through the store and the
 * balance from the preferences, then repaints the button faces and switches the FITTED badges.
 * Nothing is kept between frames, so a purchase or a fitting shows at the next pass. greyed()
 * answers from the colour last painted, not from price and balance, so it is only as fresh as the
 * last onFrame().
 */
#include "scenes/presentation/ShipwrightLook.h"

#include "core/ProfileKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"
#include "scenes/presentation/Overlay.h"
#include "shipwright/Store.h"

namespace sw {

namespace {

// The button is found by position, as the card's second child, so reordering a card's children
// breaks this. A missing card or one with fewer than two children gives null.
Button* itemButton(const Store& store, const Store::Item& item) {
    GameObject* card = (store.*item.item).get();
    return card && card->transform().childCount() > 1 ? card->transform().child(1).getComponent<Button>()
                                                      : nullptr;
}

// The drawn face of an item button: its child "Face" when its touch area is padded, else its own image.
Image* faceOf(const Button& b) {
    GameObject* face = b.gameObject().find("Face");
    return (face ? *face : b.gameObject()).getComponent<Image>();
}

bool sameColour(Color a, Color b) {
    auto near = [](float x, float y) { return x - y < 1e-3f && y - x < 1e-3f; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

} // namespace

bool ShipwrightLook::greyed(int index) const {
    const Store* s = store.get();
    const auto& items = Store::catalogue();
    if (!s || index < 0 || index >= static_cast<int>(items.size())) {
        return false;
    }
    const Button* b = itemButton(*s, items[static_cast<std::size_t>(index)]);
    const Image* face = b ? faceOf(*b) : nullptr;
    return face && sameColour(face->color, kUnaffordable);
}

void ShipwrightLook::onFrame() {
    const Store* s = store.get();
    if (!s) {
        return;
    }
    int coins = prefs().getInt(keys::kCoin, keys::kStartingCoins);
    const auto& items = Store::catalogue();
    for (std::size_t k = 0; k < items.size(); ++k) {
        const Store::Item& item = items[k];
        Button* b = itemButton(*s, item);
        if (b) {
            const Text* caption = b->gameObject().getComponentInChildren<Text>(true);
            bool buy = caption && caption->text == Store::kBuy;
            if (auto* face = faceOf(*b)) {
                // A price equal to the balance still counts as affordable: with 100 coins, 100
                // stays bright and 101 turns grey.
                face->color = buy && s->*item.price > coins ? kUnaffordable : affordable;
            }
        }
        if (k < chosenMarks.size()) {
            GameObject* card = (s->*item.item).get();
            const Image* look = card ? card->getComponent<Image>() : nullptr;
            // The card's tint is what tells the fitted item, so any other use of kHighlightTint on
            // a card would raise its badge.
            bool chosen = look && sameColour(look->color, Store::kHighlightTint);
            overlay::show(chosenMarks[k], chosen);
            // The fitted item's badge stands where its SELECT was; a press there still reaches the button.
            if (b) {
                overlay::show(b->gameObject().find("Face"), !chosen);
            }
        }
    }
}

} // namespace sw
