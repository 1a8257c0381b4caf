#pragma once
// The shipwright: one component with two sides.
//
// In the scene "Store" it runs the catalogue: thirteen colours for the sails, the cannon and the hull in
// three tabs, bought with coins and chosen per part. In the scene "Game" it dresses the player's ship in
// the chosen colours (the livery), once, on its first frame step.
//
// Scene structure the catalogue relies on: each tab panel's first child is its item list, whose
// children are that tab's items in catalogue order. Each item carries an Image (tinted when it is the
// chosen one) and has the price tag as child 0 (its first Text shows the price, its first child hides
// once the item is owned) and the item button as child 1 (its first Text reads "SELECT" or "BUY").

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sw {

class GameObject;
class MeshRenderer;
class Text;

// The three parts of the ship that the shipwright colours; also the index of each part's tab.
enum class ShipPart { Sail = 0, Cannon = 1, Hull = 2 };

class Store : public Component {
public:
    // One row of the catalogue, in catalogue order (which is also the order of the items in their tab).
    struct Item {
        ShipPart part;
        const char* colour;
        const char* ownedKey;
        // Whether the item counts as owned while its key is absent (the three starting colours).
        int ownedByDefault;
        // The name of its select/buy handler, for the scene's item button.
        const char* handler;
        Ref<GameObject> Store::*item;
        int Store::*price;
        int Store::*bought;
    };
    static constexpr int kItemCount = 13;
    static const std::array<Item, kItemCount>& catalogue();

    // What the ship wears for each colour name, per part, in the order the livery tests them.
    struct Livery {
        ShipPart part;
        const char* colour;
        Color color;
    };
    static const std::array<Livery, kItemCount>& livery();

    static constexpr std::string_view kSelect = "SELECT";
    static constexpr std::string_view kBuy = "BUY";
    static constexpr std::string_view kCoinsSuffix = " Coins";
    // The chosen item of the open tab, and every item of it just before a new choice.
    static constexpr Color kHighlightTint = Color::rgb8(142, 68, 173, 100);
    static constexpr Color kNormalTint = Color::rgb8(255, 255, 255, 100);

    // --- The catalogue (scene "Store") ---------------------------------------------------------------
    int coin = 0;
    Ref<Text> coinText;
    Ref<GameObject> sails;
    Ref<GameObject> cannons;
    Ref<GameObject> hulls;
    Ref<GameObject> sailsButtonBackground;
    Ref<GameObject> cannonsButtonBackground;
    Ref<GameObject> hullsButtonBackground;

    // The items, found at set-up.
    Ref<GameObject> whiteSail;
    Ref<GameObject> turquoiseSail;
    Ref<GameObject> blueSail;
    Ref<GameObject> redSail;
    Ref<GameObject> purpleSail;
    Ref<GameObject> darkblueSail;
    Ref<GameObject> greyCannon;
    Ref<GameObject> darkblueCannon;
    Ref<GameObject> goldCannon;
    Ref<GameObject> brownHull;
    Ref<GameObject> lightbrownHull;
    Ref<GameObject> darkbrownHull;
    Ref<GameObject> darkblueHull;

    int whiteSailPrice = 0;
    int turquoiseSailPrice = 100;
    int blueSailPrice = 150;
    int redSailPrice = 200;
    int purpleSailPrice = 250;
    int darkblueSailPrice = 300;
    int greyCannonPrice = 0;
    int darkblueCannonPrice = 150;
    int goldCannonPrice = 300;
    int brownHullPrice = 0;
    int lightbrownHullPrice = 100;
    int darkbrownHullPrice = 200;
    int darkblueHullPrice = 300;

    // 1 when owned, read at set-up.
    int boughtWhiteSail = 0;
    int boughtTurquoiseSail = 0;
    int boughtBlueSail = 0;
    int boughtRedSail = 0;
    int boughtPurpleSail = 0;
    int boughtDarkblueSail = 0;
    int boughtGreyCannon = 0;
    int boughtDarkblueCannon = 0;
    int boughtGoldCannon = 0;
    int boughtBrownHull = 0;
    int boughtLightbrownHull = 0;
    int boughtDarkbrownHull = 0;
    int boughtDarkblueHull = 0;

    // The chosen colour name of each part (both scenes).
    std::string currentSailColor;
    std::string currentCannonColor;
    std::string currentHullColor;
    // 0 sails, 1 cannons, 2 hulls.
    int tabOpen = 0;

    // --- The livery (scene "Game") -------------------------------------------------------------------
    Ref<GameObject> sailObject;
    Ref<GameObject> cannonObject;
    Ref<GameObject> hullObject;
    // The ship's other sails (a jib beside the main sail), which wear the sail colour too.
    std::vector<Ref<GameObject>> otherSailObjects;
    Ref<MeshRenderer> sailRend;
    Ref<MeshRenderer> cannonRend;
    Ref<MeshRenderer> hullRend;
    std::vector<Ref<MeshRenderer>> otherSailRends;
    bool sailColorSet = false;
    bool cannonColorSet = false;
    bool hullColorSet = false;

    // Reads the chosen colours; in the shipwright, the balance and the catalogue; then finds the ship's
    // renderers.
    void onStart() override;
    // In the play scene, colours each part of the ship once.
    void onFrame() override;

    void SailsButton();
    void CannonsButton();
    void HullsButton();

    // Choose the item when owned, else buy it when the balance allows; a purchase does not choose.
    void SelectSailColourButton_White();
    void SelectSailColourButton_Turquoise();
    void SelectSailColourButton_Blue();
    void SelectSailColourButton_Red();
    void SelectSailColourButton_Purple();
    void SelectSailColourButton_Darkblue();
    void SelectCannonColourButton_Grey();
    void SelectCannonColourButton_DarkBlue();
    void SelectCannonColourButton_Gold();
    void SelectHullColourButton_Brown();
    void SelectHullColourButton_Lightbrown();
    void SelectHullColourButton_Darkbrown();
    void SelectHullColourButton_Darkblue();

    // Leaves for the main menu and commits the profile.
    void BackButton();

    // Set-up steps, in the order the first frame runs them.
    void SetUpObject();
    void SetUpText();
    // Highlights the chosen item of the open tab.
    void SetUpSelectedPanel();
    // Gives every item of the open tab the normal tint.
    void selectorSetNormal();

    SW_METHODS(Store, SW_METHOD(SailsButton), SW_METHOD(CannonsButton), SW_METHOD(HullsButton),
               SW_METHOD(SelectSailColourButton_White), SW_METHOD(SelectSailColourButton_Turquoise),
               SW_METHOD(SelectSailColourButton_Blue), SW_METHOD(SelectSailColourButton_Red),
               SW_METHOD(SelectSailColourButton_Purple), SW_METHOD(SelectSailColourButton_Darkblue),
               SW_METHOD(SelectCannonColourButton_Grey), SW_METHOD(SelectCannonColourButton_DarkBlue),
               SW_METHOD(SelectCannonColourButton_Gold), SW_METHOD(SelectHullColourButton_Brown),
               SW_METHOD(SelectHullColourButton_Lightbrown), SW_METHOD(SelectHullColourButton_Darkbrown),
               SW_METHOD(SelectHullColourButton_Darkblue), SW_METHOD(BackButton))

private:
    void openTab(int tab);
    void selectOrBuy(int row);
    void showCoins();
};

} // namespace sw
