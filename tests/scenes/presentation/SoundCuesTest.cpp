// The play scene's sound cues: each one is heard when the state it watches changes, and only then.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "core/ProfileKeys.h"
#include "enemies/EnemyCombat.h"
#include "platform/Prefs.h"
#include "scenes/art/Sounds.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "trade/Inventory.h"

namespace sw {
namespace {

// Runs one seeded play scene through a table of events and, for each, compares how often every
// watched sound source has played before and after. The cases share the scene and run in order:
// the enemy launched at the start must last until its own case, and the ship's sinking comes last,
// since it takes away the HUD that the voyage case presses.
TEST(SoundCues, EachGameEventPlaysItsOwnCue) {
    test::Harness h({.seed = 5});
    h.load("Game");
    // The spawner launches the first enemy at ten seconds.
    h.advance(10.5);
    Ref<GameObject> enemy(h.scene().find("Enemy0"));
    ASSERT_TRUE(enemy);
    const char* cues[] = {"Chime",          "Hit",  "Sinking", "Splash", "Chest", "VoyageAccepted",
                          "VoyageComplete", "Sting"};
    // Play counts only grow over the scene's life, so a single snapshot says little and the test
    // works with the difference between two.
    auto counts = [&] {
        std::map<std::string, std::size_t> n;
        for (const char* c : cues) {
            n[c] = h.object(std::string("MainCamera/") + c).getComponent<AudioSource>()->played().size();
        }
        return n;
    };
    EXPECT_EQ(h.runtime().audio().music(), art::musicBed());
    struct Case {
        const char* event;
        std::function<void()> happen;
        std::vector<std::string> heard;
    };
    // "Sting" is in no row's list, so it must stay silent even in the two frames after the ship
    // sinks.
    const Case cases[] = {
        {"the hull is hit", [&] { h.object("Player").getComponent<Player>()->TakeDamage(10); }, {"Hit"}},
        {"a chest reaches the hold", [] { Inventory::addItems("chest"); }, {"Chest"}},
        {"a voyage is accepted",
         [&] {
             h.press("Canvas/HUD/VoyageButton");
             h.press("Canvas/VoyagePanel/AcceptButton");
         },
         {"VoyageAccepted"}},
        {"a voyage is completed",
         [&] { raiseStat(h.runtime().prefs(), keys::kVoyageStats); },
         {"VoyageComplete"}},
        {"coins come in", [] { Player::coins += 50; }, {"Chime"}},
        {"an enemy goes down", [&] { enemy->getComponent<EnemyCombat>()->TakeDamage(1000); }, {"Sinking"}},
        {"the ship sinks",
         [&] { h.object("Player").getComponent<Player>()->TakeDamage(1000); },
         {"Hit", "Sinking", "Splash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        auto before = counts();
        c.happen();
        h.step(2);
        auto after = counts();
        for (const char* cue : cues) {
            bool expected = std::find(c.heard.begin(), c.heard.end(), cue) != c.heard.end();
            // Exactly one play is required, so a cue sounding twice fails as surely as a missing
            // one.
            EXPECT_EQ(after[cue] - before[cue], expected ? 1u : 0u) << cue;
        }
    }
}

} // namespace
} // namespace sw
