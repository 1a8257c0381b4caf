/*
 * Counts what happened in a run from two sources: the profile's statistics, as differences from
 * the values held at construction, and changes that beforeFrame() notices from one frame to the
 * next. counts() joins the two and text() prints them. save() and load() carry the baselines along
 * with the running counts, so a restored summary goes on from the same point.
 */
#include "app/PlaySummary.h"

#include <cstdio>

#include "chart/Map.h"
#include "core/ProfileKeys.h"
#include "platform/Bytes.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ship/Player.h"
#include "shipwright/Store.h"

namespace sw {

PlaySummary::PlaySummary(Runtime& runtime) : rt_(runtime) {
    const Prefs& prefs = rt_.prefs();
    startKills_ = prefs.getInt(keys::kKillStats, 0);
    startChests_ = prefs.getInt(keys::kChestStats, 0);
    startVoyages_ = prefs.getInt(keys::kVoyageStats, 0);
    owned_ = ownedItems();
}

int PlaySummary::ownedItems() const {
    int owned = 0;
    for (const Store::Item& item : Store::catalogue()) {
        // An item whose key is not in the profile counts by its catalogue default.
        owned += rt_.prefs().getInt(item.ownedKey, item.ownedByDefault) == 1;
    }
    return owned;
}

void PlaySummary::beforeFrame() {
    ++frames_;
    const std::string& now = rt_.scenes().activeName();
    // scene_ starts empty, so the first scene with a name counts as a load.
    if (now != scene_) {
        scene_ = now;
        ++sceneLoads_;
        wasSunk_ = false;
    }
    GameObject* ship = Map::player.get();
    Player* player = ship ? ship->getComponent<Player>() : nullptr;
    // sunk can stay true for many frames; wasSunk_ makes them one sinking until the scene changes.
    if (player && player->sunk && !wasSunk_) {
        wasSunk_ = true;
        ++sinkings_;
    }
    int owned = ownedItems();
    // Only a rise counts: from 3 to 5 items adds 2, while a fall just lowers the baseline.
    if (owned > owned_) {
        purchases_ += owned - owned_;
    }
    owned_ = owned;
}

PlaySummary::Counts PlaySummary::counts() const {
    const Prefs& prefs = rt_.prefs();
    Counts c;
    c.gameMinutes = rt_.time().time() / 60.0;
    c.voyages = prefs.getInt(keys::kVoyageStats, 0) - startVoyages_;
    c.chests = prefs.getInt(keys::kChestStats, 0) - startChests_;
    c.kills = prefs.getInt(keys::kKillStats, 0) - startKills_;
    // The balance now, not a difference like the three above.
    c.coins = prefs.getInt(keys::kCoin, keys::kStartingCoins);
    c.sinkings = sinkings_;
    c.purchases = purchases_;
    c.sceneLoads = sceneLoads_;
    c.frames = frames_;
    return c;
}

std::string PlaySummary::text() const {
    Counts s = counts();
    char line[320];
    std::snprintf(line, sizeof line,
                  "autopilot: %.1f game minutes, %d voyages completed, %d chests, %d kills, %d coins, "
                  "%d sinkings, %d purchases, %d scene loads, %llu frames",
                  s.gameMinutes, s.voyages, s.chests, s.kills, s.coins, s.sinkings, s.purchases, s.sceneLoads,
                  static_cast<unsigned long long>(s.frames));
    return line;
}

std::string PlaySummary::save() const {
    ByteWriter w;
    // load() reads the fields in exactly this order.
    for (int v : {startKills_, startChests_, startVoyages_, sinkings_, purchases_, sceneLoads_, owned_}) {
        w.svarint(v);
    }
    w.varint(frames_);
    w.text(scene_);
    w.u8(wasSunk_ ? 1 : 0);
    return w.bytes();
}

bool PlaySummary::load(std::string_view bytes) {
    ByteReader r(bytes);
    for (int* v :
         {&startKills_, &startChests_, &startVoyages_, &sinkings_, &purchases_, &sceneLoads_, &owned_}) {
        *v = static_cast<int>(r.svarint());
    }
    frames_ = r.varint();
    scene_ = r.text();
    wasSunk_ = r.u8() != 0;
    // Bytes left over also mean damage. The fields are already overwritten by then, so do not use
    // the counts after false.
    return !r.failed() && r.left() == 0;
}

} // namespace sw
