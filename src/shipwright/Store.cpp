/*
 * Sells and selects colours for the ship's sails, cannons and hull, and paints the chosen ones on
 * the ship in the play scene. The catalogue drives the shop: each row ties a colour to its profile
 * key and, through pointers to members, to its item, price and owned flag. In the store scene,
 * start-up finds the items, writes their labels and highlights the current choice; each colour
 * button then goes through selectOrBuy with its row number. The profile carries choices between
 * scenes, where onFrame matches them by name against the livery table.
 */
#include "shipwright/Store.h"

#include "core/Menu.h"
#include "core/ProfileKeys.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace sw {

namespace {

// Where each part keeps its chosen colour, and the colour it wears until the first choice.
struct PartChoice {
    const char* key;
    const char* defaultColour;
    // A pointer to a member of Store, so the same code can read and write the current colour of
    // any part.
    std::string Store::*current;
};

// The part's numeric value is the index, so these rows must stay in the order of ShipPart.
const PartChoice& choiceOf(ShipPart part) {
    static const PartChoice choices[] = {
        {keys::kSail, "White", &Store::currentSailColor},
        {keys::kCannon, "Grey", &Store::currentCannonColor},
        {keys::kHull, "Brown", &Store::currentHullColor},
    };
    return choices[static_cast<int>(part)];
}

// The part's value doubles as its tab number, which is why the panel arrays below list sails,
// cannons and hulls in that order.
int tabOf(const Store::Item& item) {
    return static_cast<int>(item.part);
}

// The item's index among the children of its tab's item list.
int childIndexOf(int row) {
    // Counts the earlier rows of the same part. Row 7, the Darkblue cannon, has only row 6 before
    // it among the cannons, so its index is 1; row 9, the first hull, gets 0. The items in a tab
    // must therefore stand in catalogue order.
    const auto& rows = Store::catalogue();
    int index = 0;
    for (int r = 0; r < row; ++r) {
        if (rows[r].part == rows[row].part) {
            ++index;
        }
    }
    return index;
}

void tint(const Ref<GameObject>& item, Color color) {
    if (GameObject* o = item.get()) {
        if (auto* image = o->getComponent<Image>()) {
            image->color = color;
        }
    }
}

// The item's price tag (child 0) and item button (child 1), or nullptr when the item is missing.
GameObject* priceTagOf(const Ref<GameObject>& item) {
    // The child count is checked first, so an item without children gives nullptr instead of a bad
    // child access. Callers pass that on or test it.
    GameObject* o = item.get();
    return o && o->transform().childCount() > 0 ? &o->transform().child(0) : nullptr;
}

GameObject* itemButtonOf(const Ref<GameObject>& item) {
    GameObject* o = item.get();
    return o && o->transform().childCount() > 1 ? &o->transform().child(1) : nullptr;
}

void setFirstText(GameObject* root, const std::string& text) {
    if (root) {
        if (auto* t = root->getComponentInChildren<Text>(true)) {
            t->text = text;
        }
    }
}

// An owned item reads "SELECT" and no longer shows its price.
void showOwned(const Ref<GameObject>& item) {
    setFirstText(itemButtonOf(item), std::string(Store::kSelect));
    // Only the tag's first child is switched off; the tag itself stays active.
    if (GameObject* tag = priceTagOf(item); tag && tag->transform().childCount() > 0) {
        tag->transform().child(0).setActive(false);
    }
}

// Alpha is forced to 1, so a painted part is opaque whatever the colour passed in. A missing
// renderer is skipped.
void wear(const Ref<MeshRenderer>& renderer, Color color) {
    if (MeshRenderer* r = renderer.get()) {
        r->material().color = color.withAlpha(1);
    }
}

} // namespace

// Row order matters twice: the button methods at the end pass fixed row numbers, and childIndexOf
// derives an item's place from the rows before it. A row inserted in the middle shifts both.
// White, Grey and Brown are owned by default, matching the default colours in choiceOf, so a fresh
// profile wears colours it owns.
const std::array<Store::Item, Store::kItemCount>& Store::catalogue() {
    static const std::array<Item, kItemCount> rows{{
        {ShipPart::Sail, "White", keys::kWhitesails, 1, "SelectSailColourButton_White", &Store::whiteSail,
         &Store::whiteSailPrice, &Store::boughtWhiteSail},
        {ShipPart::Sail, "Turquoise", keys::kTurquoisesails, 0, "SelectSailColourButton_Turquoise",
         &Store::turquoiseSail, &Store::turquoiseSailPrice, &Store::boughtTurquoiseSail},
        {ShipPart::Sail, "Blue", keys::kBluesails, 0, "SelectSailColourButton_Blue", &Store::blueSail,
         &Store::blueSailPrice, &Store::boughtBlueSail},
        {ShipPart::Sail, "Red", keys::kRedsails, 0, "SelectSailColourButton_Red", &Store::redSail,
         &Store::redSailPrice, &Store::boughtRedSail},
        {ShipPart::Sail, "Purple", keys::kPurplesails, 0, "SelectSailColourButton_Purple", &Store::purpleSail,
         &Store::purpleSailPrice, &Store::boughtPurpleSail},
        {ShipPart::Sail, "Darkblue", keys::kDarkbluesails, 0, "SelectSailColourButton_Darkblue",
         &Store::darkblueSail, &Store::darkblueSailPrice, &Store::boughtDarkblueSail},
        {ShipPart::Cannon, "Grey", keys::kGreycannon, 1, "SelectCannonColourButton_Grey", &Store::greyCannon,
         &Store::greyCannonPrice, &Store::boughtGreyCannon},
        {ShipPart::Cannon, "Darkblue", keys::kDarkbluecannon, 0, "SelectCannonColourButton_DarkBlue",
         &Store::darkblueCannon, &Store::darkblueCannonPrice, &Store::boughtDarkblueCannon},
        {ShipPart::Cannon, "Gold", keys::kGoldcannon, 0, "SelectCannonColourButton_Gold", &Store::goldCannon,
         &Store::goldCannonPrice, &Store::boughtGoldCannon},
        {ShipPart::Hull, "Brown", keys::kBrownhull, 1, "SelectHullColourButton_Brown", &Store::brownHull,
         &Store::brownHullPrice, &Store::boughtBrownHull},
        {ShipPart::Hull, "Lightbrown", keys::kLightbrownhull, 0, "SelectHullColourButton_Lightbrown",
         &Store::lightbrownHull, &Store::lightbrownHullPrice, &Store::boughtLightbrownHull},
        {ShipPart::Hull, "Darkbrown", keys::kDarkbrownhull, 0, "SelectHullColourButton_Darkbrown",
         &Store::darkbrownHull, &Store::darkbrownHullPrice, &Store::boughtDarkbrownHull},
        {ShipPart::Hull, "Darkblue", keys::kDarkbluehull, 0, "SelectHullColourButton_Darkblue",
         &Store::darkblueHull, &Store::darkblueHullPrice, &Store::boughtDarkblueHull},
    }};
    return rows;
}

// Rows are found by part and colour name, so their order is free, but each name must be spelled
// exactly as in the catalogue. Darkblue appears once for each part.
const std::array<Store::Livery, Store::kItemCount>& Store::livery() {
    static const std::array<Livery, kItemCount> rows{{
        {ShipPart::Hull, "Brown", Color::rgb8(139, 90, 43)},
        {ShipPart::Hull, "Lightbrown", Color::rgb8(255, 165, 79)},
        {ShipPart::Hull, "Darkbrown", Color::rgb8(139, 69, 19)},
        {ShipPart::Hull, "Darkblue", Color::rgb8(44, 62, 80)},
        {ShipPart::Cannon, "Grey", Color::rgb8(120, 120, 120)},
        {ShipPart::Cannon, "Darkblue", Color::rgb8(44, 62, 80)},
        {ShipPart::Cannon, "Gold", Color::rgb8(241, 196, 15)},
        {ShipPart::Sail, "White", Color::rgb8(255, 255, 255)},
        {ShipPart::Sail, "Turquoise", Color::rgb8(26, 188, 156)},
        {ShipPart::Sail, "Blue", Color::rgb8(52, 152, 219)},
        {ShipPart::Sail, "Red", Color::rgb8(231, 76, 60)},
        {ShipPart::Sail, "Purple", Color::rgb8(155, 89, 182)},
        {ShipPart::Sail, "Darkblue", Color::rgb8(44, 62, 80)},
    }};
    return rows;
}

// Life ---------------------------------------------------------------------------------------------

void Store::onStart() {
    // Read in whatever scene this runs: the store needs the choices for its highlight, and the
    // play scene needs them for painting.
    for (ShipPart part : {ShipPart::Sail, ShipPart::Cannon, ShipPart::Hull}) {
        const PartChoice& choice = choiceOf(part);
        this->*choice.current = prefs().getString(choice.key, choice.defaultColour);
    }

    if (scenes().activeName() == kStoreScene) {
        // The balance is one value: the shipwright starts a fresh profile with the ship's 200 coins.
        coin = prefs().getInt(keys::kCoin, keys::kStartingCoins);
        showCoins();
        // The order counts: SetUpObject fills in the items and owned flags that the next two calls
        // read.
        SetUpObject();
        SetUpText();
        SetUpSelectedPanel();
    }

    // A missing object gives an empty reference, which wear later skips.
    auto rendererOf = [](const Ref<GameObject>& object) {
        GameObject* o = object.get();
        return Ref<MeshRenderer>(o ? o->getComponent<MeshRenderer>() : nullptr);
    };
    if (sailObject) {
        sailRend = rendererOf(sailObject);
    }
    if (cannonObject) {
        cannonRend = rendererOf(cannonObject);
    }
    if (hullObject) {
        hullRend = rendererOf(hullObject);
    }
    // Emptied first, so running the set-up again does not list the same sails twice.
    otherSailRends.clear();
    for (const Ref<GameObject>& sail : otherSailObjects) {
        if (sail) {
            otherSailRends.push_back(rendererOf(sail));
        }
    }
}

void Store::onFrame() {
    if (scenes().activeName() != kGameScene) {
        return;
    }
    for (const Livery& row : livery()) {
        switch (row.part) {
        case ShipPart::Hull:
            // The flag lets each part be painted once, on the first frame that finds its row,
            // instead of on every frame. A colour name with no row leaves the material as it was.
            if (currentHullColor == row.colour && !hullColorSet) {
                hullColorSet = true;
                wear(hullRend, row.color);
            }
            break;
        case ShipPart::Cannon:
            if (currentCannonColor == row.colour && !cannonColorSet) {
                cannonColorSet = true;
                wear(cannonRend, row.color);
            }
            break;
        case ShipPart::Sail:
            if (currentSailColor == row.colour && !sailColorSet) {
                sailColorSet = true;
                wear(sailRend, row.color);
                // The remaining sails have no choice of their own and follow the main one under
                // the same flag.
                for (const Ref<MeshRenderer>& other : otherSailRends) {
                    wear(other, row.color);
                }
            }
            break;
        }
    }
}

// Set-up -------------------------------------------------------------------------------------------

void Store::SetUpObject() {
    const Ref<GameObject>* tabs[] = {&sails, &cannons, &hulls};
    for (int row = 0; row < kItemCount; ++row) {
        const Item& it = catalogue()[row];
        GameObject* tab = tabs[tabOf(it)]->get();
        // The items hang under the tab's first child, not under the tab itself.
        GameObject* list = tab && tab->transform().childCount() > 0 ? &tab->transform().child(0) : nullptr;
        int index = childIndexOf(row);
        // Index 5, the Darkblue sail, needs at least six children in the list. A row that fails is
        // reported and skipped, so the other items are still set up.
        if (!list || list->transform().childCount() <= index) {
            runtime().programmerError(std::string("shipwright: no item for ") + it.colour + " in its tab");
            continue;
        }
        this->*it.item = Ref<GameObject>(list->transform().child(index));
        // Owned is stored as a number, where 1 means bought. A profile without the key takes the
        // row's default.
        this->*it.bought = prefs().getInt(it.ownedKey, it.ownedByDefault);
    }
}

void Store::SetUpText() {
    for (const Item& it : catalogue()) {
        const Ref<GameObject>& item = this->*it.item;
        if (this->*it.bought == 1) {
            showOwned(item);
        } else {
            setFirstText(itemButtonOf(item), std::string(kBuy));
            // The price comes from the store's own member, the same one selectOrBuy charges, so
            // label and cost agree.
            setFirstText(priceTagOf(item), std::to_string(this->*it.price) + std::string(kCoinsSuffix));
        }
    }
}

void Store::SetUpSelectedPanel() {
    for (const Item& it : catalogue()) {
        // Only the open tab is considered, so a tab's highlight is drawn when openTab reaches it.
        if (tabOf(it) == tabOpen && this->*choiceOf(it.part).current == it.colour) {
            tint(this->*it.item, kHighlightTint);
        }
    }
}

// Clears the whole open tab without needing to know which item was highlighted before.
void Store::selectorSetNormal() {
    for (const Item& it : catalogue()) {
        if (tabOf(it) == tabOpen) {
            tint(this->*it.item, kNormalTint);
        }
    }
}

// Tabs ---------------------------------------------------------------------------------------------

void Store::openTab(int tab) {
    // Has to be set before SetUpSelectedPanel, which reads it to decide which items to highlight.
    tabOpen = tab;
    SetUpSelectedPanel();
    const Ref<GameObject>* panels[] = {&sails, &cannons, &hulls};
    const Ref<GameObject>* backgrounds[] = {&sailsButtonBackground, &cannonsButtonBackground,
                                            &hullsButtonBackground};
    for (int t = 0; t < 3; ++t) {
        // Exactly the panel whose index equals the tab is shown; the other two are hidden.
        show(*panels[t], t == tab);
    }
    for (int t = 0; t < 3; ++t) {
        show(*backgrounds[t], t == tab);
    }
}

void Store::SailsButton() {
    openTab(static_cast<int>(ShipPart::Sail));
}
void Store::CannonsButton() {
    openTab(static_cast<int>(ShipPart::Cannon));
}
void Store::HullsButton() {
    openTab(static_cast<int>(ShipPart::Hull));
}

// Choosing and buying ------------------------------------------------------------------------------

void Store::selectOrBuy(int row) {
    const Item& it = catalogue()[row];
    const Ref<GameObject>& item = this->*it.item;
    // An owned item is selected, any other is bought. Buying does not select: the first press pays
    // and turns the label to SELECT, and a second press puts the colour on.
    if (this->*it.bought == 1) {
        const PartChoice& choice = choiceOf(it.part);
        prefs().setString(choice.key, it.colour);
        this->*choice.current = prefs().getString(choice.key, choice.defaultColour);
        // The reset comes first, since it would otherwise wipe the new highlight along with the
        // old one.
        selectorSetNormal();
        tint(item, kHighlightTint);
        return;
    }
    int price = this->*it.price;
    // A balance equal to the price is enough: 100 coins buy an item at 100 and leave 0. With less,
    // nothing changes.
    if (coin < price) {
        return;
    }
    coin -= price;
    prefs().setInt(keys::kCoin, coin);
    showCoins();
    // Ownership is set both here and in the profile: the member makes the next press a selection,
    // the profile keeps it for later visits.
    this->*it.bought = 1;
    prefs().setInt(it.ownedKey, 1);
    showOwned(item);
}

void Store::showCoins() {
    if (Text* t = coinText.get()) {
        t->text = std::to_string(coin);
    }
}

// The numbers passed here and below are catalogue rows: 0 to 5 are sails, 6 to 8 cannons and 9 to
// 12 hulls.
void Store::SelectSailColourButton_White() {
    selectOrBuy(0);
}
void Store::SelectSailColourButton_Turquoise() {
    selectOrBuy(1);
}
void Store::SelectSailColourButton_Blue() {
    selectOrBuy(2);
}
void Store::SelectSailColourButton_Red() {
    selectOrBuy(3);
}
void Store::SelectSailColourButton_Purple() {
    selectOrBuy(4);
}
void Store::SelectSailColourButton_Darkblue() {
    selectOrBuy(5);
}
void Store::SelectCannonColourButton_Grey() {
    selectOrBuy(6);
}
// Spelled with a capital B, as in its catalogue row, although the colour name there is Darkblue.
// The two method spellings have to agree.
void Store::SelectCannonColourButton_DarkBlue() {
    selectOrBuy(7);
}
void Store::SelectCannonColourButton_Gold() {
    selectOrBuy(8);
}
void Store::SelectHullColourButton_Brown() {
    selectOrBuy(9);
}
void Store::SelectHullColourButton_Lightbrown() {
    selectOrBuy(10);
}
void Store::SelectHullColourButton_Darkbrown() {
    selectOrBuy(11);
}
void Store::SelectHullColourButton_Darkblue() {
    selectOrBuy(12);
}

void Store::BackButton() {
    scenes().load(kMenuScene);
    // A single save on the way out covers the purchases and choices made during the visit.
    prefs().save();
}

} // namespace sw
