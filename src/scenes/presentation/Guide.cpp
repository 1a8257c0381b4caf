#include "scenes/presentation/Guide.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/Map.h"
#include "core/PauseMenu.h"
#include "core/ProfileKeys.h"
#include "enemies/EnemyCombat.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "scenes/presentation/KeepClear.h"
#include "scenes/presentation/Overlay.h"
#include "scenes/presentation/ScreenPoint.h"
#include "ship/Player.h"
#include "trade/Item.h"
#include "trade/Voyage.h"

namespace sw {

namespace {

// The arrow's square, and how far it keeps inside the card's ends.
constexpr float kArrowSize = 36;
constexpr float kArrowInset = 30;
// The arrow bobs towards its control this far, this fast; what it sweeps stays clear of everything.
constexpr float kBob = 3;
constexpr float kBobRate = 6;
constexpr float kArrowSweep = kArrowSize + 2 * kBob;
// Along a side the card slides in steps of this many canvas units; off a corner, this far in coarser
// steps along each axis.
constexpr float kSlideStep = 8;
constexpr float kCornerReach = 160;
constexpr float kCornerStep = 16;
// Hints keep this far inside the safe area and from every control.
constexpr float kMargin = 8;
// A control is a child of the display smaller than this share of it; bigger ones are layers of marks.
constexpr float kControlShare = 0.25f;
// Cards narrower than this set their words smaller, beside a smaller badge.
constexpr float kNarrowCard = 480;
constexpr float kWordsSize = 27;
constexpr float kNarrowWordsSize = 24;
constexpr float kBadgeSize = 60;
constexpr float kNarrowBadgeSize = 44;
// Inside the card: the skip button and its gap at the end, the words' margins beside the badge and the
// close mark, above and below, and their line height and a generous average letter width, both per unit
// of font size (the font's own wrap decides the lines; this only sizes the card).
constexpr float kSkipSpan = Guide::kSkipWidth + Guide::kSkipGap;
constexpr float kWordsLead = 28;
constexpr float kWordsTail = 34;
constexpr float kNarrowWordsTail = 26;
constexpr float kWordsPad = 10;
constexpr float kLineHeight = 1.3f;
constexpr float kLetterWidth = 0.56f;
// The ship's outline seen from the follow camera: half its beam and length, and its mast's height.
constexpr float kShipHalfBeam = 0.6f;
constexpr float kShipHalfLength = 1.3f;
constexpr float kMastHeight = 3.2f;
// The steering and reversing hints are done after this much of it (seconds).
constexpr float kSteerDone = 1.5f;
constexpr float kReverseDone = 0.6f;
// The stick counts as pushed past this reading.
constexpr float kStickPush = 0.5f;

int bit(Guide::Tip tip) {
    return 1 << tip;
}

bool inside(const Rect& r, const Rect& area) {
    return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h;
}

bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

Rect grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

Rect square(Vec2 centre, float side) {
    return {centre.x - side / 2, centre.y - side / 2, side, side};
}

// Whether a card and its arrow fit: inside the bounds, clear of the target and of every obstacle.
bool fits(const Rect& card, const Rect& arrowBox, const Rect& target, const Rect& bounds,
          std::span<const Rect> obstacles) {
    if (!inside(card, bounds) || !inside(arrowBox, bounds) || card.overlaps(target) ||
        arrowBox.overlaps(target)) {
        return false;
    }
    for (const Rect& o : obstacles) {
        Rect kept = grown(o, kMargin);
        if (card.overlaps(kept) || arrowBox.overlaps(kept)) {
            return false;
        }
    }
    return true;
}

// The arrow of a card placed on one side of its target: in the middle of the gap, in line with the
// target's centre as far as the card's span allows, turned towards that centre.
HintPlace withArrow(const Rect& card, const Rect& target, bool vertical, float gap) {
    Vec2 c = target.centre();
    Vec2 at;
    if (vertical) {
        at.x = std::clamp(c.x, card.x + kArrowInset, card.x + card.w - kArrowInset);
        at.y = card.y >= target.y + target.h ? card.y - gap / 2 : card.y + card.h + gap / 2;
    } else {
        at.y = std::clamp(c.y, card.y + kArrowInset, card.y + card.h - kArrowInset);
        at.x = card.x >= target.x + target.w ? card.x - gap / 2 : card.x + card.w + gap / 2;
    }
    Vec2 d = c - at;
    return {card, at, std::atan2(d.x, -d.y) / kDegToRad};
}

// A control's rectangle as the next layout puts it, given that its parent is laid out: also while it
// is hidden, or shown since the last layout.
Rect rectOf(const GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) {
        return {};
    }
    GameObject* parent = o.parent();
    auto* parentRect = parent ? parent->getComponent<RectTransform>() : nullptr;
    if (!parentRect) {
        return rt->rect();
    }
    RectTransform probe(rt->desc);
    probe.layout(parentRect->rect());
    return probe.rect();
}

bool shown(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

} // namespace

std::optional<HintPlace> placeHint(const Rect& target, std::span<const Vec2> sizes, const Rect& bounds,
                                   std::span<const Rect> obstacles, float gap, bool offCorners) {
    auto tryPlace = [&](const Rect& card, HintPlace p) -> std::optional<HintPlace> {
        if (fits(card, square(p.arrowAt, kArrowSweep), target, bounds, obstacles)) {
            return p;
        }
        return std::nullopt;
    };
    enum Side { Above, Right, Below, Left };
    for (Vec2 size : sizes) {
        for (Side side : {Above, Right, Below, Left}) {
            bool vertical = side == Above || side == Below;
            // The card's corner when centred on the target along the side, and how far it may slide
            // while still facing part of the target.
            Rect card{0, 0, size.x, size.y};
            float reach = 0;
            if (vertical) {
                card.x = target.centre().x - size.x / 2;
                card.y = side == Above ? target.y - gap - size.y : target.y + target.h + gap;
                reach = (size.x + target.w) / 2 - kArrowInset;
            } else {
                card.y = target.centre().y - size.y / 2;
                card.x = side == Left ? target.x - gap - size.x : target.x + target.w + gap;
                reach = (size.y + target.h) / 2 - kArrowInset;
            }
            Rect centred = card;
            for (float slide = 0; slide <= reach; slide += kSlideStep) {
                for (float sign : {1.0f, -1.0f}) {
                    if (slide == 0 && sign < 0) {
                        continue;
                    }
                    Rect tried = centred;
                    (vertical ? tried.x : tried.y) += sign * slide;
                    if (auto p = tryPlace(tried, withArrow(tried, target, vertical, gap))) {
                        return p;
                    }
                }
            }
        }
    }
    if (!offCorners) {
        return std::nullopt;
    }
    // A crowded corner (the minimap over the deck buttons): off one of the target's corners, the arrow
    // slanting from the card's near corner, the card moving away along both axes until it fits.
    std::vector<Vec2> away;
    for (float dx = 0; dx <= kCornerReach; dx += kCornerStep) {
        for (float dy = 0; dy <= kCornerReach; dy += kCornerStep) {
            away.push_back({dx, dy});
        }
    }
    std::stable_sort(away.begin(), away.end(), [](Vec2 a, Vec2 b) { return a.x + a.y < b.x + b.y; });
    for (Vec2 size : sizes) {
        for (Vec2 s : {Vec2{-1, 1}, Vec2{1, 1}, Vec2{-1, -1}, Vec2{1, -1}}) {
            // The target's corner on that side, and the card's corner nearest it.
            Vec2 from{s.x < 0 ? target.x : target.x + target.w, s.y < 0 ? target.y : target.y + target.h};
            for (Vec2 d : away) {
                Vec2 near = from + Vec2{s.x * (gap + d.x), s.y * (gap + d.y)};
                Rect card{s.x < 0 ? near.x - size.x : near.x, s.y < 0 ? near.y - size.y : near.y, size.x,
                          size.y};
                Vec2 at = near - Vec2{s.x, s.y} * (gap / 2);
                Vec2 to = target.centre() - at;
                if (auto p = tryPlace(card, {card, at, std::atan2(to.x, -to.y) / kDegToRad})) {
                    return p;
                }
            }
        }
    }
    return std::nullopt;
}

// What the guide sees of play in one frame.
struct Guide::Watch {
    Player* player = nullptr;
    bool hudShown = false;
    bool aiming = false;
    bool steering = false;
    bool pushing = false;
    bool reversing = false;
    bool stuck = false;
    bool enemyNear = false;
    bool plank = false;
    bool chest = false;
    bool lowHull = false;
    float health = 0;
    bool cargoOpen = false;
    int ammo = 0;
    // Whether the words may name keys.
    bool keys = true;
};

Guide::Watch Guide::watch() {
    Watch w;
    GameObject* ship = Map::player.get();
    w.player = ship ? ship->getComponent<Player>() : nullptr;
    if (!w.player) {
        return w;
    }
    Player& p = *w.player;
    w.hudShown = shown(hud) && !p.sunk && !PauseMenu::isPaused;
    w.aiming = p.aiming;
    w.cargoOpen = p.inventoryOpen;
    w.ammo = p.ammo;
    w.health = Player::currentHealth();
    w.lowHull = !p.sunk && w.health <= lowHealth * p.maxHealth;

    Input& in = input();
    w.keys = !in.touchFirst() || in.keysPressed();
    Vec2 stick = p.joystick ? p.joystick->value() : Vec2{};
    w.pushing = stick.y > kStickPush || in.key(Key::W);
    w.reversing = stick.y < -kStickPush || in.key(Key::S);
    w.steering =
        stick.x != 0 || stick.y != 0 || in.key(Key::W) || in.key(Key::A) || in.key(Key::S) || in.key(Key::D);

    // Stuck: pushing forward in game time without getting anywhere. Only getting somewhere clears it,
    // so letting go of the stick to read the hint does not take the hint away.
    Vec3 here = ship->transform().position();
    if (distance(here, stuckFrom_) > stuckDistance) {
        stuckFrom_ = here;
        stuckFor_ = 0;
    } else if (w.pushing) {
        stuckFor_ += time().deltaTime();
    }
    w.stuck = stuckFor_ >= stuckSeconds;

    for (const Ref<GameObject>& slot : Map::enemies) {
        GameObject* e = slot.get();
        auto* gun = e ? e->getComponent<EnemyCombat>() : nullptr;
        if (gun && !gun->lSunk && distance(e->transform().position(), here) < enemyRange) {
            w.enemyNear = true;
        }
    }
    if (GameObject* grid = hold.get()) {
        for (GameObject* item : grid->transform().children()) {
            if (!item->destroyPending()) {
                (isPlankItem(*item) ? w.plank : w.chest) = true;
            }
        }
    }
    // Coins that come in while the market is open come from a sale.
    if (lastCoins_ && Player::coins > *lastCoins_ && shown(p.storePanel)) {
        coinsEarned_ = true;
    }
    lastCoins_ = Player::coins;
    return w;
}

int Guide::seen() const {
    return prefs().getInt(keys::kGuideSeen, 0);
}

void Guide::markSeen(Tip tip) {
    prefs().setInt(keys::kGuideSeen, seen() | bit(tip));
}

bool Guide::wanted(Tip tip, const Watch& w) const {
    switch (tip) {
    case Enemy:
        return w.enemyNear;
    case Mend:
        return w.lowHull && w.plank;
    case Crates:
        return w.lowHull && !w.plank;
    case Reverse:
        return w.stuck;
    case Chest:
        return w.chest;
    case Coins:
        return coinsEarned_;
    case Beacon: {
        Map* m = chart.get();
        return Voyage::voyageAccepted && !Voyage::voyageComplete && m && m->iMapWaypoint.get();
    }
    case Steer:
        return playFor_ >= steerDelay;
    case TipCount:
        break;
    }
    return false;
}

bool Guide::done(Tip tip, const Watch& w) const {
    switch (tip) {
    case Enemy:
        return w.ammo < ammoAtShow_;
    case Mend:
        return w.health > healthAtShow_ || w.cargoOpen;
    case Reverse:
        return reversedFor_ >= kReverseDone || !w.stuck;
    case Chest:
        return w.cargoOpen;
    case Coins:
        return PauseMenu::isPaused;
    case Steer:
        return steeredFor_ >= kSteerDone;
    default:
        return false;
    }
}

GameObject* Guide::target(Tip tip, const Watch& w) const {
    switch (tip) {
    case Enemy:
        return (w.aiming ? fireButton : aimButton).get();
    case Mend:
        return (w.aiming ? aimButton : cargoButton).get();
    case Crates:
        return stats.get();
    case Reverse:
    case Steer:
        return joystick.get();
    case Chest:
        return cargoButton.get();
    case Coins:
        return pauseButton.get();
    default:
        return nullptr;
    }
}

std::optional<Rect> Guide::targetRect(Tip tip, const Watch& w) const {
    if (tip == Beacon) {
        // The minimap, where the beacon's ring shows the way.
        Camera* view = minimap.get();
        if (!view || !view->enabled()) {
            return std::nullopt;
        }
        return viewportRect(*view, runtime().ui().canvasSize());
    }
    GameObject* o = target(tip, w);
    if (!o || !o->activeInHierarchy()) {
        return std::nullopt;
    }
    return rectOf(*o);
}

std::vector<Rect> Guide::obstacles() const {
    std::vector<Rect> out;
    if (GameObject* display = hud.get()) {
        Rect whole = rectOf(*display);
        for (GameObject* child : display->transform().children()) {
            Rect r = rectOf(*child);
            if (child->activeSelf() && child != givesWay.get() &&
                r.w * r.h < kControlShare * whole.w * whole.h) {
                out.push_back(r);
            }
        }
    }
    if (Camera* view = minimap.get()) {
        out.push_back(viewportRect(*view, runtime().ui().canvasSize()));
    }
    for (const Ref<GameObject>& mark : {enemyCue, crosshair}) {
        if (shown(mark)) {
            out.push_back(rectOf(*mark.get()));
        }
    }
    // The banners stack from the top of their column, one slot for each shown.
    if (GameObject* column = banners.get()) {
        auto* grid = column->getComponent<GridLayout>();
        int showing = 0;
        for (GameObject* one : column->transform().children()) {
            showing += one->activeSelf() ? 1 : 0;
        }
        const auto* placed = column->getComponent<RectTransform>();
        if (grid && placed && showing > 0) {
            // Where the column lies this frame: the display's layout moves it into an open deck panel and
            // out again after the last layout pass.
            Vec2 size = runtime().ui().canvasSize();
            RectTransform fresh(placed->desc);
            fresh.layout({0, 0, size.x, size.y});
            Rect r = fresh.rect();
            float tall = grid->padding.y + showing * (grid->cellSize.y + grid->spacing.y);
            out.push_back({r.x, r.y, r.w, tall});
        }
    }
    return out;
}

Rect Guide::bounds() const {
    GameObject* display = hud.get();
    return display ? grown(rectOf(*display), -kMargin) : Rect{};
}

std::vector<Rect> Guide::keepClear(const Rect& aim) const {
    std::vector<Rect> keep = obstacles();
    // The control pointed at is the target, not something to keep clear of.
    std::erase_if(keep, [&](const Rect& r) { return same(r, aim); });
    return keep;
}

std::optional<Rect> Guide::shipOnScreen() const {
    Camera* view = mainCamera.get();
    GameObject* ship = Map::player.get();
    if (!view || !view->enabled() || !ship) {
        return std::nullopt;
    }
    const Transform& t = ship->transform();
    Vec2 size = runtime().ui().canvasSize();
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (float along : {-kShipHalfLength, kShipHalfLength}) {
        for (float aside : {-kShipHalfBeam, kShipHalfBeam}) {
            for (float up : {0.0f, kMastHeight}) {
                Vec3 corner = t.position() + t.forward() * along + t.right() * aside + Vec3{0, up, 0};
                ScreenPoint p = toCanvas(*view, size, corner);
                if (!p.inFront) {
                    return std::nullopt;
                }
                low = {std::min(low.x, p.canvas.x), std::min(low.y, p.canvas.y)};
                high = {std::max(high.x, p.canvas.x), std::max(high.y, p.canvas.y)};
            }
        }
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

const char* Guide::wordsFor(Tip tip, const Watch& w) const {
    if (tip == Mend && w.aiming) {
        return kMendWhileAiming;
    }
    if (!w.keys && (tip == Steer || tip == Reverse)) {
        return tip == Steer ? kSteerByTouch : kReverseByTouch;
    }
    return kHints[tip].words;
}

std::vector<Vec2> Guide::cardSizes(const char* text) const {
    std::vector<Vec2> sizes;
    for (float width : cardWidths) {
        bool narrow = width < kNarrowCard;
        float size = narrow ? kNarrowWordsSize : kWordsSize;
        float room = width - kSkipSpan - (narrow ? kNarrowBadgeSize : kBadgeSize) - kWordsLead -
                     (narrow ? kNarrowWordsTail : kWordsTail);
        // Greedy wrapping by words at the average letter width.
        int lines = 1;
        float line = 0;
        for (std::string_view rest = text; !rest.empty();) {
            std::size_t space = rest.find(' ');
            std::string_view word = rest.substr(0, space);
            float wide = static_cast<float>(word.size()) * kLetterWidth * size;
            float needed = line > 0 ? line + kLetterWidth * size + wide : wide;
            if (line > 0 && needed > room) {
                ++lines;
                line = wide;
            } else {
                line = needed;
            }
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        }
        float tall = static_cast<float>(lines) * kLineHeight * size + 2 * kWordsPad;
        sizes.push_back({width, std::max(cardHeight, tall)});
    }
    return sizes;
}

std::optional<HintPlace> Guide::place(Tip tip, const Watch& w) const {
    std::optional<Rect> aim = targetRect(tip, w);
    if (!aim) {
        return std::nullopt;
    }
    std::vector<Vec2> sizes = cardSizes(wordsFor(tip, w));
    std::vector<Rect> keep = keepClear(*aim);
    std::vector<Rect> roomy = keep;
    std::optional<Rect> ship = shipOnScreen();
    if (ship) {
        roomy.push_back(*ship);
    }
    // Beside the control rather than off its corner; clear of the ship where a card of one of the wider
    // sizes has room for that, over it where not.
    std::span<const Vec2> wider(sizes.data(), sizes.size() > 1 ? sizes.size() - 1 : sizes.size());
    for (bool offCorners : {false, true}) {
        if (ship) {
            if (std::optional<HintPlace> at = placeHint(*aim, wider, bounds(), roomy, arrowGap, offCorners)) {
                return at;
            }
        }
        if (std::optional<HintPlace> at = placeHint(*aim, sizes, bounds(), keep, arrowGap, offCorners)) {
            return at;
        }
    }
    return std::nullopt;
}

void Guide::fitCard(float width) {
    bool narrow = width < kNarrowCard;
    float side = narrow ? kNarrowBadgeSize : kBadgeSize;
    if (GameObject* b = badge.get()) {
        b->getComponent<RectTransform>()->desc.size = {side, side};
    }
    if (Image* i = icon.get()) {
        i->gameObject().getComponent<RectTransform>()->desc.size = Vec2{side, side} * 0.6f;
    }
    if (Text* t = words.get()) {
        t->fontSize = narrow ? kNarrowWordsSize : kWordsSize;
        RectDesc& at = t->gameObject().getComponent<RectTransform>()->desc;
        at.position = {side + kWordsLead, kWordsPad};
        at.size = {-(side + kWordsLead + (narrow ? kNarrowWordsTail : kWordsTail)), -2 * kWordsPad};
    }
}

void Guide::show(Tip tip, const Watch& w, const HintPlace& at) {
    if (showing_ != tip) {
        showing_ = tip;
        shownFor_ = 0;
        steeredFor_ = 0;
        reversedFor_ = 0;
        ammoAtShow_ = w.ammo;
        healthAtShow_ = w.health;
        if (tip == Coins) {
            coinsEarned_ = false;
        }
    }
    placed_ = at;
    placedTarget_ = *targetRect(tip, w);
    if (Text* t = words.get()) {
        t->text = wordsFor(tip, w);
    }
    if (Image* i = icon.get()) {
        i->sprite = kHints[tip].icon;
        i->color = kHints[tip].tint;
    }
    if (GameObject* c = card.get()) {
        overlay::placeAt(card, {at.card.x, at.card.y});
        auto* rect = c->getComponent<RectTransform>();
        rect->desc.pivot = {0, 0};
        rect->desc.size = {at.card.w, at.card.h};
    }
    fitCard(at.card.w);
    overlay::show(layer, true);
}

void Guide::hide() {
    showing_ = TipCount;
    placed_.reset();
    overlay::show(layer, false);
}

void Guide::Dismiss() {
    if (showing_ != TipCount) {
        markSeen(showing_);
    }
    hide();
}

void Guide::Skip() {
    prefs().setInt(keys::kGuideSeen, kAllTips);
    hide();
}

void Guide::onFrame() {
    Watch w = watch();
    float dt = time().unscaledDeltaTime();
    int already = seen();
    // Put away elsewhere (skipped, or seen in an earlier play of this profile), or done meanwhile (the
    // hold opened over the hull hint).
    if (showing_ != TipCount && ((already & bit(showing_)) || done(showing_, w))) {
        if (!(already & bit(showing_))) {
            markSeen(showing_);
        }
        hide();
    }
    if (!w.hudShown) {
        overlay::show(layer, false);
        return;
    }
    playFor_ += dt;
    if (showing_ != TipCount) {
        shownFor_ += dt;
        steeredFor_ += w.steering ? dt : 0;
        reversedFor_ += w.reversing ? dt : 0;
        if (shownFor_ >= kHints[showing_].seconds) {
            markSeen(showing_);
            hide();
        }
    }
    already = seen();
    auto waiting = [&](int t) { return !(already & (1 << t)) && wanted(static_cast<Tip>(t), w); };
    // An urgent hint puts a calmer one aside; one that was on screen long enough counts as read.
    if (showing_ != TipCount && !kHints[showing_].urgent) {
        for (int t = 0; t < showing_; ++t) {
            if (kHints[t].urgent && waiting(t) && place(static_cast<Tip>(t), w)) {
                if (shownFor_ >= readSeconds) {
                    markSeen(showing_);
                }
                hide();
                break;
            }
        }
    }
    if (showing_ == TipCount) {
        for (int t = 0; t < TipCount; ++t) {
            if (waiting(t)) {
                if (std::optional<HintPlace> at = place(static_cast<Tip>(t), w)) {
                    show(static_cast<Tip>(t), w, *at);
                    break;
                }
            }
        }
    } else {
        // Keep the place while it stays clear; move when the control moved or changed (AIM to FIRE), or a
        // banner or the crosshair came over it; put the hint aside when nothing fits.
        std::optional<Rect> now = targetRect(showing_, w);
        bool stays =
            now && placed_ && same(*now, placedTarget_) &&
            fits(placed_->card, square(placed_->arrowAt, kArrowSweep), *now, bounds(), keepClear(*now));
        if (!stays) {
            if (std::optional<HintPlace> at = place(showing_, w)) {
                show(showing_, w, *at);
            } else {
                if (shownFor_ >= readSeconds) {
                    markSeen(showing_);
                }
                hide();
            }
        }
    }
    // Back over the display when it comes back (a deck panel closed over a hint).
    overlay::show(layer, showing_ != TipCount);
    if (showing_ != TipCount && placed_) {
        // The arrow bobs towards its control.
        float turn = placed_->arrowTurn * kDegToRad;
        float reach = kBob * std::sin(shownFor_ * kBobRate);
        overlay::placeAt(arrow, placed_->arrowAt + Vec2{std::sin(turn), -std::cos(turn)} * reach,
                         placed_->arrowTurn);
    }
}

} // namespace sw
