#pragma once
// The first-voyage guide: a short hint, the first time each thing matters, beside the control it is
// about with an arrow to it. One hint at a time; a tap on it puts it away, its SKIP GUIDE button puts
// every hint away for good, and the settings panel's replay brings them all back. Each hint is shown
// once per profile: the profile's "GuideSeen" keeps one bit per hint, and a profile without it gets the
// whole guide. Presentation only: it watches the ship, the enemies, the hold, the voyage and the player's
// inputs, writes nothing but that key and its own marks, never touches the time scale, and never covers
// a control it does not point at (nor the banners, the enemy cue or the crosshair).

#include <optional>
#include <span>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ui.h"
#include "scenes/art/Pictograms.h"

namespace sw {

class Camera;
class Map;
class Player;

// A hint's place beside the control it points at: the card and, in the gap between, its arrow's
// centre and turn (degrees clockwise from pointing up).
struct HintPlace {
    Rect card;
    Vec2 arrowAt;
    float arrowTurn = 0;
};

// The first place for a card of one of `sizes` (tried in order) above, right of, below or left of
// `target`, `gap` away from it, that lies inside `bounds` and overlaps neither the target nor any of
// `obstacles`, its arrow included; along each side the card slides from centred on the target outwards,
// as long as it still faces part of it. With `offCorners`, then off one of its corners, moving away
// along both axes. None when nothing fits.
std::optional<HintPlace> placeHint(const Rect& target, std::span<const Vec2> sizes, const Rect& bounds,
                                   std::span<const Rect> obstacles, float gap, bool offCorners);

class Guide : public Component {
public:
    // In the order they take the screen: an urgent hint (enemy, hull) puts a calmer one aside.
    enum Tip : int { Enemy, Mend, Crates, Reverse, Chest, Coins, Beacon, Steer, TipCount };
    static constexpr int kAllTips = (1 << TipCount) - 1;

    struct Hint {
        Sprite icon;
        // The pictogram's tint on the card's dark badge.
        Color tint;
        const char* words;
        // How long it stays unless tapped away or done (real seconds on screen).
        float seconds;
        bool urgent;
    };
    static constexpr Color kWhite{1, 1, 1, 1};
    static constexpr Color kGold = Color::rgb8(255, 209, 64);
    static constexpr Hint kHints[TipCount] = {
        {pictogram::Crosshair, kWhite, "Tap AIM, turn to face the enemy, then FIRE!", 14, true},
        {pictogram::Plank, Color::rgb8(182, 124, 70), "Hull low! Open CARGO and tap a plank to mend it.", 12,
         true},
        {pictogram::Heart, Color::rgb8(219, 66, 56),
         "Hull low! Planks mend it: pick up the crates a sunk ship leaves.", 9, true},
        {pictogram::Anchor, kWhite, "Stuck? Pull the stick back (or S) to reverse off.", 10, false},
        {pictogram::Chest, kWhite, "A chest! Sell it at the outpost: open CARGO there.", 9, false},
        {pictogram::Coin, kGold, "Spend coins at the SHIPWRIGHT, from the main menu.", 9, false},
        {pictogram::Star, kGold, "Follow the gold star: a chest waits at that island.", 9, false},
        {pictogram::Compass, kWhite, "Drag the stick to steer, or use W A S D.", 10, false},
    };
    // The hints that name keys, as they read on a device worked by touch where no key has been pressed.
    static constexpr const char* kSteerByTouch = "Drag the stick to steer.";
    static constexpr const char* kReverseByTouch = "Stuck? Pull the stick back to reverse off.";
    // The hull hint while the aiming view hides CARGO: it points at AIM instead.
    static constexpr const char* kMendWhileAiming =
        "Hull low! Leave AIM, then mend it with a plank from CARGO.";

    // Scene references: the display the hint shows over (it hides with it) and its controls, which the
    // hints point at and keep clear of (every shown child of `hud` smaller than a quarter of it).
    Ref<GameObject> hud;
    Ref<GameObject> joystick;
    Ref<GameObject> aimButton;
    Ref<GameObject> fireButton;
    Ref<GameObject> cargoButton;
    Ref<GameObject> pauseButton;
    Ref<GameObject> stats;
    Ref<Camera> minimap;
    // Kept clear of where there is room: the player's own ship, as the follow camera shows it.
    Ref<Camera> mainCamera;
    // Kept clear of while shown: the banners, the enemy cue, the crosshair.
    Ref<GameObject> banners;
    Ref<GameObject> enemyCue;
    Ref<GameObject> crosshair;
    // A note of the display that gives way to a hint (it hides while one shows), so not kept clear of.
    Ref<GameObject> givesWay;
    // The hold's item grid and the chart (its waypoint marker).
    Ref<GameObject> hold;
    Ref<Map> chart;
    // The hint's marks: the layer over the display, the card with its words and pictogram, the arrow.
    Ref<GameObject> layer;
    Ref<GameObject> card;
    Ref<Text> words;
    Ref<GameObject> badge;
    Ref<Image> icon;
    Ref<GameObject> arrow;

    // The SKIP GUIDE button at the card's end: thumb-sized, this far from the card.
    static constexpr float kSkipWidth = 96;
    static constexpr float kSkipGap = 8;
    // Card widths, widest first (each as tall as its words need, at least the least height), and the gap
    // the arrow sits in.
    std::vector<float> cardWidths{600, 470, 370};
    float cardHeight = 104;
    float arrowGap = 48;
    // The steering hint waits this long after play starts (real seconds with the display shown).
    float steerDelay = 1.2f;
    // The ship counts as stuck after this long pushing forward without getting this far.
    float stuckSeconds = 1.2f;
    float stuckDistance = 0.3f;
    // The hull counts as low at this share of its full health.
    float lowHealth = 0.4f;
    // An enemy this near is about to fight (the enemy helm's chase band).
    float enemyRange = 15;
    // A calmer hint put aside after this long on screen counts as read.
    float readSeconds = 1.5f;

    void onFrame() override;
    // Bound to the card: puts this hint away for good.
    void Dismiss();
    // Bound to SKIP GUIDE: puts every hint away for good.
    void Skip();

    // The hint on screen, or TipCount.
    Tip showing() const { return showing_; }

    SW_METHODS(Guide, SW_METHOD(Dismiss), SW_METHOD(Skip))

private:
    struct Watch;
    Watch watch();
    bool wanted(Tip tip, const Watch& w) const;
    bool done(Tip tip, const Watch& w) const;
    GameObject* target(Tip tip, const Watch& w) const;
    std::optional<Rect> targetRect(Tip tip, const Watch& w) const;
    std::vector<Rect> obstacles() const;
    // The ship's rectangle on the canvas, when the follow camera shows it.
    std::optional<Rect> shipOnScreen() const;
    // The words of a hint as they show now, and the card sizes they fit.
    const char* wordsFor(Tip tip, const Watch& w) const;
    std::vector<Vec2> cardSizes(const char* text) const;
    // Fits the card's inside to its size: a narrow card has a smaller badge and smaller words.
    void fitCard(float width);
    // The safe area less a margin, and what a hint pointing at `aim` keeps clear of.
    Rect bounds() const;
    std::vector<Rect> keepClear(const Rect& aim) const;
    std::optional<HintPlace> place(Tip tip, const Watch& w) const;
    void show(Tip tip, const Watch& w, const HintPlace& at);
    void hide();
    void markSeen(Tip tip);
    int seen() const;

    Tip showing_ = TipCount;
    std::optional<HintPlace> placed_;
    Rect placedTarget_;
    float shownFor_ = 0;
    float playFor_ = 0;
    // Watched between frames.
    std::optional<int> lastCoins_;
    bool coinsEarned_ = false;
    Vec3 stuckFrom_{};
    float stuckFor_ = 0;
    float steeredFor_ = 0;
    float reversedFor_ = 0;
    int ammoAtShow_ = 0;
    float healthAtShow_ = 0;
};

} // namespace sw
