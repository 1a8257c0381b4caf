#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "chart/Map.h"
#include "core/PauseMenu.h"
#include "core/ProfileKeys.h"
#include "enemies/EnemyCombat.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "ship/Player.h"
#include "shipwright/Store.h"
#include "trade/Item.h"
#include "trade/OutpostStore.h"
#include "trade/Voyage.h"
#include "world/IslandSpawner.h"

namespace sw {

namespace {

constexpr std::int64_t kTapFinger = 7001;
constexpr std::int64_t kStickFinger = 7002;
constexpr float kFightRange = 17;
constexpr float kCratesRange = 30;
constexpr const char* kHold = "Canvas/InventoryPanel/ItemGrid";
constexpr const char* kTabNames[] = {"Sails", "Cannons", "Hulls"};

float bearing(const GameObject& ship, Vec3 target) {
    return signedYaw(ship.transform().forward(), target - ship.transform().position());
}

} // namespace

Autopilot::Autopilot(Runtime& runtime) : rt_(runtime) {
}

GameObject* Autopilot::find(const std::string& path) const {
    Scene* s = rt_.scene();
    return s ? s->find(path) : nullptr;
}

bool Autopilot::shown(const std::string& path) const {
    GameObject* o = find(path);
    return o && o->activeInHierarchy();
}

bool Autopilot::tap(const std::string& path) {
    if (fingerDown_ || cooldown_ > 0) {
        return false;
    }
    GameObject* o = find(path);
    auto* rect = o ? o->getComponent<RectTransform>() : nullptr;
    if (!o || !o->activeInHierarchy() || !rect) {
        return false;
    }
    rt_.ui().layout();
    fingerAt_ = rt_.ui().toScreen(rect->rect().centre());
    rt_.input().pointer({PointerEvent::Kind::Down, kTapFinger, fingerAt_});
    fingerDown_ = true;
    return true;
}

void Autopilot::stick(Vec2 reading) {
    GameObject* o = find("Canvas/HUD/Joystick");
    auto* rect = o ? o->getComponent<RectTransform>() : nullptr;
    if (!rect || !o->activeInHierarchy()) {
        stickDown_ = false;
        return;
    }
    Vec2 c = rt_.ui().toScreen(rect->rect().centre());
    float radius = rt_.ui().toScreen({rect->rect().w * 0.5f, 0}).x;
    if (reading.x == 0 && reading.y == 0) {
        if (stickDown_) {
            rt_.input().pointer({PointerEvent::Kind::Up, kStickFinger, c});
            stickDown_ = false;
        }
        return;
    }
    if (!stickDown_) {
        rt_.input().pointer({PointerEvent::Kind::Down, kStickFinger, c});
        stickDown_ = true;
    }
    rt_.input().pointer({PointerEvent::Kind::Move, kStickFinger, {c.x + reading.x * radius, c.y - reading.y * radius}});
}

void Autopilot::beforeFrame() {
    // A tap lifts in the frame after it went down; the bot then waits for the game to show the effect
    // before it decides anything else (the stick keeps its reading meanwhile).
    if (fingerDown_) {
        rt_.input().pointer({PointerEvent::Kind::Up, kTapFinger, fingerAt_});
        fingerDown_ = false;
        cooldown_ = 2;
        return;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    std::string now = rt_.scenes().activeName();
    if (now != scene_) {
        scene_ = now;
        sceneFrames_ = 0;
        sameSince_ = 0;
        plankRetryAt_ = 0;
        abandoned_.clear();
        ignoreEnemiesUntil_ = 0;
        blindFrames_ = 0;
        stickDown_ = false;
        path_.clear();
        pendingTaps_.clear();
        wasSunk_ = false;
    }
    ++sceneFrames_;
    // Let each scene settle for a moment, as a player would look before tapping.
    if (sceneFrames_ < 20) {
        return;
    }
    if (!pendingTaps_.empty() && !fingerDown_ && cooldown_ == 0) {
        std::string next = pendingTaps_.front();
        pendingTaps_.erase(pendingTaps_.begin());
        tap(next);
        return;
    }
    if (!pendingTaps_.empty()) {
        return;
    }
    if (now == "Menu") {
        playMenu();
    } else if (now == "Store") {
        playStore();
    } else if (now == "Game") {
        playGame();
    }
}

void Autopilot::queue(std::initializer_list<std::string> taps) {
    pendingTaps_.insert(pendingTaps_.end(), taps.begin(), taps.end());
}

// Menu ---------------------------------------------------------------------------------------------

void Autopilot::playMenu() {
    if (!sawStatistics_) {
        sawStatistics_ = true;
        queue({"Canvas/Main/StatsButton", "Canvas/Statistics/Panel/Close"});
        return;
    }
    if (wantShipwright_) {
        queue({"Canvas/Main/StoreButton"});
    } else {
        queue({"Canvas/Main/PlayButton"});
    }
}

// Shipwright ---------------------------------------------------------------------------------------

void Autopilot::playStore() {
    wantShipwright_ = false;
    Store* catalogue = nullptr;
    for (const auto& o : rt_.scene()->objects()) {
        if (auto* s = o->getComponent<Store>()) {
            catalogue = s;
            break;
        }
    }
    if (!catalogue) {
        queue({"Canvas/BackButton"});
        return;
    }
    int budget = catalogue->coin;
    Prefs& prefs = rt_.prefs();
    for (const Store::Item& item : Store::catalogue()) {
        bool owned = prefs.getInt(item.ownedKey, item.ownedByDefault) == 1;
        int price = catalogue->*item.price;
        if (owned || price > budget) {
            continue;
        }
        budget -= price;
        std::string tab = kTabNames[static_cast<int>(item.part)];
        std::string button = "Canvas/" + tab + "/Items/" + item.colour + "/Button";
        // Open its tab, buy it, then choose it.
        queue({"Canvas/Tabs/" + tab + "Button", button, button});
    }
    queue({"Canvas/BackButton"});
}

// Play ---------------------------------------------------------------------------------------------

void Autopilot::playGame() {
    GameObject* ship = Map::player.get();
    Player* player = ship ? ship->getComponent<Player>() : nullptr;
    if (!player) {
        return;
    }
    if (player->sunk) {
        stick({0, 0});
        if (!wasSunk_) {
            wasSunk_ = true;
            sunkAt_ = sceneFrames_;
        }
        if (sceneFrames_ - sunkAt_ > 120) {
            // Mostly straight back to sea; now and then by way of the menu.
            ++restarts_;
            queue({restarts_ % 3 == 0 ? "Canvas/SunkPanel/MenuButton" : "Canvas/SunkPanel/RestartButton"});
        }
        return;
    }
    if (PauseMenu::isPaused) {
        stick({0, 0});
        queue({wantShipwright_ ? "Canvas/PausePanel/Panel/MenuButton" : "Canvas/PausePanel/Panel/ResumeButton"});
        return;
    }
    if (player->HUDopen) {
        // The hold open beside the market: go on marking chests and selling.
        if (shown("Canvas/MarketPanel") && OutpostStore::nearStore) {
            sell();
            return;
        }
        for (const char* panel : {"Canvas/MapPanel", "Canvas/InventoryPanel", "Canvas/VoyagePanel"}) {
            if (shown(panel)) {
                queue({std::string(panel) + "/Close"});
                return;
            }
        }
    }
    if (wantShipwright_) {
        stick({0, 0});
        queue({"Canvas/HUD/PauseButton"});
        return;
    }
    // A plank when the hull is low; if the tap did not mend it (the plank out of reach in a full hold),
    // the bot waits a game minute before it tries again.
    if (Player::currentHealth() < 150 && sceneFrames_ >= plankRetryAt_ &&
        find(std::string(kHold) + "/" + kPlankItemName + "(Clone)")) {
        plankRetryAt_ = sceneFrames_ + 60 * 60;
        stick({0, 0});
        queue({"Canvas/HUD/InventoryButton", std::string(kHold) + "/" + kPlankItemName + "(Clone)",
               "Canvas/InventoryPanel/Close"});
        return;
    }
    if (!Voyage::voyageAccepted) {
        intent("accepting a voyage");
        stick({0, 0});
        queue({"Canvas/HUD/VoyageButton", "Canvas/VoyagePanel/AcceptButton", "Canvas/VoyagePanel/Close"});
        return;
    }

    // A watchdog for the bot itself: when nothing in the game has changed for a game minute, it gives
    // up what it was at; after three, it restarts the voyage from the pause panel.
    const Prefs& prefs = rt_.prefs();
    long signature = prefs.getInt(keys::kKillStats, 0) * 7919L + prefs.getInt(keys::kChestStats, 0) * 131L +
                     prefs.getInt(keys::kVoyageStats, 0) * 31L + Player::coins * 3L + player->ammo +
                     static_cast<long>(Player::currentHealth());
    if (signature != lastSignature_) {
        lastSignature_ = signature;
        sameSince_ = sceneFrames_;
    } else if (sceneFrames_ - sameSince_ == 60 * 60) {
        ignoreEnemiesUntil_ = sceneFrames_ + 20 * 60;
        reverseFrames_ = 50;
    } else if (sceneFrames_ - sameSince_ > 180 * 60) {
        sameSince_ = sceneFrames_;
        queue({"Canvas/HUD/PauseButton", "Canvas/PausePanel/Panel/RestartButton"});
        return;
    }
    Vec3 here = ship->transform().position();
    // Whatever it is about, a ship that has not moved for three seconds is caught (on a shore, between
    // islands, against an enemy's hull): back off, turning, before anything else.
    if (sceneFrames_ % 180 == 0) {
        if (flatDistance(here, lastAnywhere_) < 0.5f && !OutpostStore::nearStore) {
            reverseFrames_ = 50;
        }
        lastAnywhere_ = here;
    }
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        stick({0.9f, -0.9f});
        return;
    }
    // The nearest enemy afloat within reach.
    GameObject* enemy = nullptr;
    for (const auto& slot : Map::enemies) {
        GameObject* e = slot.get();
        if (!e) {
            continue;
        }
        auto* gun = e->getComponent<EnemyCombat>();
        if (gun && !gun->lSunk && flatDistance(e->transform().position(), here) < kFightRange &&
            (!enemy || flatDistance(e->transform().position(), here) < flatDistance(enemy->transform().position(), here))) {
            enemy = e;
        }
    }
    if (enemy && player->ammo > 0 && sceneFrames_ >= ignoreEnemiesUntil_) {
        intent("fighting an enemy ship");
        fight(*ship, *enemy);
        return;
    }
    if (player->aiming) {
        queue({"Canvas/HUD/AimButton"});
        return;
    }

    // Crates left by a sunk enemy.
    GameObject* crates = nullptr;
    for (GameObject* root : rt_.scene()->roots()) {
        bool abandoned = std::find(abandoned_.begin(), abandoned_.end(), Ref<GameObject>(root)) != abandoned_.end();
        if (root->name() == "Crates(Clone)" && !root->destroyPending() && !abandoned &&
            flatDistance(root->transform().position(), here) < kCratesRange) {
            crates = root;
            break;
        }
    }
    // Crates that came up where the ship cannot reach (against a shore) are left after 40 seconds.
    if (crates && !(cratesTarget_ == Ref<GameObject>(crates))) {
        cratesTarget_ = crates;
        cratesSince_ = sceneFrames_;
    } else if (crates && sceneFrames_ - cratesSince_ > 40 * 60) {
        abandoned_.push_back(cratesTarget_);
        crates = nullptr;
    }
    if (crates) {
        intent("picking up crates");
        sailTo(*ship, crates->transform().position(), 0);
        return;
    }

    int chests = 0;
    if (GameObject* hold = find(kHold)) {
        for (GameObject* item : hold->transform().children()) {
            chests += item->name() != std::string(kPlankItemName) + "(Clone)";
        }
    }
    if (Voyage::voyageComplete || chests >= 6) {
        if (OutpostStore::nearStore) {
            intent("selling at the outpost");
            // Keep the bow pressed against the outpost's shore, so the ship stays within trading reach.
            sailTo(*ship, Map::outpost ? Map::outpost->transform().position() : here, 0);
            sell();
            return;
        }
        intent("sailing to the outpost");
        sailTo(*ship, Map::outpost ? Map::outpost->transform().position() : here, 0);
        return;
    }
    GameObject* chartObject = find("Chart");
    if (Map* chart = chartObject ? chartObject->getComponent<Map>() : nullptr; chart && chart->iMapWaypoint) {
        Vec3 w = chart->iMapWaypoint->transform().localPosition();
        intent("sailing to the voyage's waypoint");
        sailTo(*ship, {w.x / 5, 0, w.y / 5}, 0);
        return;
    }
    // Nothing to do yet (the next waypoint comes a second after the last): look for a wreck.
    for (const auto& slot : IslandSpawner::shipwrecks) {
        if (GameObject* wreck = slot.get()) {
            intent("looking for a wreck");
            sailTo(*ship, wreck->transform().position(), 0);
            return;
        }
    }
    stick({0, 0});
}

void Autopilot::fight(GameObject& ship, GameObject& enemy) {
    Player& player = *ship.getComponent<Player>();
    if (!player.aiming) {
        queue({"Canvas/HUD/AimButton"});
        return;
    }
    float b = bearing(ship, enemy.transform().position());
    float d = flatDistance(ship.transform().position(), enemy.transform().position());
    // What the cannon would hit now: the bot fires only when that is the enemy's hull, never into an
    // island that stands between.
    Camera* gun = player.cannonCamera.get();
    RaycastHit hit;
    bool onTarget = gun &&
                    rt_.physics().raycast(gun->transform().position(), gun->transform().forward(), 20, hit) &&
                    hit.object->parent() == &enemy;
    bool landAhead = gun && rt_.physics().raycast(gun->transform().position(), gun->transform().forward(), 3.5f, hit) &&
                     hit.object->compareTag("Land");
    float x = b > 2 ? 1.0f : b < -2 ? -1.0f : 0.0f;
    float y = landAhead ? -1.0f : d > 9 && std::fabs(b) < 45 ? 0.8f : 0.0f;
    stick({x, y});
    if (onTarget && !player.shotCannonBall && player.ammo > 0) {
        queue({"Canvas/HUD/FireButton"});
    }
    // An island between the ships can leave both waiting for ever: after a while without a clear
    // shot, sail on and let the enemy come round.
    blindFrames_ = onTarget ? 0 : blindFrames_ + 1;
    if (blindFrames_ > 8 * 60) {
        blindFrames_ = 0;
        ignoreEnemiesUntil_ = sceneFrames_ + 12 * 60;
    }
}

void Autopilot::sell() {
    if (!shown("Canvas/MarketPanel")) {
        queue({"Canvas/HUD/InventoryButton"});
        return;
    }
    GameObject* hold = find(kHold);
    int chests = 0;
    if (hold) {
        for (GameObject* item : hold->transform().children()) {
            if (item->name() != std::string(kPlankItemName) + "(Clone)" && !item->destroyPending()) {
                queue({item->path()});
                ++chests;
                // One press at a time: the hold reflows once the counted item has gone.
                break;
            }
        }
    }
    if (chests == 0) {
        queue({"Canvas/MarketPanel/SellButton", "Canvas/InventoryPanel/Close"});
        // With coins to spend, pay the shipwright a visit.
        int coins = rt_.prefs().getInt(keys::kCoin, keys::kStartingCoins);
        for (const Store::Item& item : Store::catalogue()) {
            if (rt_.prefs().getInt(item.ownedKey, item.ownedByDefault) != 1 && coins >= 100) {
                wantShipwright_ = true;
                break;
            }
        }
    }
}

void Autopilot::sailTo(GameObject& ship, Vec3 goal, float arriveWithin) {
    Vec3 here = ship.transform().position();
    if (flatDistance(here, goal) <= arriveWithin) {
        stick({0, 0});
        return;
    }
    if (path_.empty() || flatDistance(goal, pathGoal_) > 2 || --replan_ <= 0) {
        path_ = rt_.navigation().findPath(here, goal);
        if (path_.empty()) {
            path_ = {goal};
        }
        pathGoal_ = goal;
        replan_ = 90;
    }
    while (path_.size() > 1 && flatDistance(here, path_.front()) < 1.6f) {
        path_.erase(path_.begin());
    }
    Vec3 target = path_.front();
    if (path_.size() == 1) {
        target = goal;
    }
    // Unstick: if thrusting has not moved the ship for a while, back off turning.
    if (sceneFrames_ % 90 == 0) {
        stuck_ = flatDistance(here, lastProgress_) < 0.4f;
        lastProgress_ = here;
        if (stuck_) {
            reverseFrames_ = 45;
        }
    }
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        stick({0.9f, -0.9f});
        return;
    }
    float b = bearing(ship, target);
    float x = b > 4 ? 1.0f : b < -4 ? -1.0f : 0.0f;
    float y = std::fabs(b) < 70 ? 1.0f : 0.0f;
    stick({x, y});
}

void Autopilot::intent(const char* what) {
    if (std::string_view(what) != intent_) {
        intent_ = what;
        rt_.log().info(std::string("autopilot: ") + what);
    }
}

} // namespace sw
