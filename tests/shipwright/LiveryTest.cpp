// The ship wears the chosen colours in the play scene, and only there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlaySceneFixture.h"
#include "core/ProfileKeys.h"
#include "scenes/SceneBuilders.h"
#include "shipwright/Store.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Checks that colour names saved in the profile become material colours on the ship's parts when
// the play scene loads. Tests write any preferences first, then load, step and read the colours
// back from the MeshRenderers. The kLivery table drives one reload per row on a single harness, so
// choices from earlier rows stay in the profile and each row checks just its own parts. The last
// test loads the shipwright scene instead and expects its ship to keep the unpainted material.
struct Expected {
    const char* key;
    const char* colour;
    // The ship parts that wear it.
    std::vector<const char*> parts;
    // Brown's red, for example, is 139 / 255 = 0.54509807. Alpha has no column because
    // expectColour demands 1 for every part.
    float r, g, b;
};

// Each colour as the ship wears it: the 8-bit value over 255, alpha 1.
const Expected kLivery[] = {
    {"Hull", "Brown", {"Player/Hull"}, 0.54509807f, 0.3529412f, 0.16862746f},
    {"Hull", "Lightbrown", {"Player/Hull"}, 1, 0.64705884f, 0.30980393f},
    {"Hull", "Darkbrown", {"Player/Hull"}, 0.54509807f, 0.27058825f, 0.07450981f},
    {"Hull", "Darkblue", {"Player/Hull"}, 0.17254902f, 0.24313726f, 0.3137255f},
    {"Cannon", "Grey", {"Player/Cannon"}, 0.47058824f, 0.47058824f, 0.47058824f},
    {"Cannon", "Darkblue", {"Player/Cannon"}, 0.17254902f, 0.24313726f, 0.3137255f},
    {"Cannon", "Gold", {"Player/Cannon"}, 0.94509804f, 0.76862746f, 0.05882353f},
    {"Sail", "White", {"Player/MainSail", "Player/Jib"}, 1, 1, 1},
    {"Sail", "Turquoise", {"Player/MainSail", "Player/Jib"}, 0.101960786f, 0.7372549f, 0.6117647f},
    {"Sail", "Blue", {"Player/MainSail", "Player/Jib"}, 0.20392157f, 0.59607846f, 0.85882354f},
    {"Sail", "Red", {"Player/MainSail", "Player/Jib"}, 0.90588236f, 0.29803923f, 0.23529412f},
    {"Sail", "Purple", {"Player/MainSail", "Player/Jib"}, 0.60784316f, 0.34901962f, 0.7137255f},
    {"Sail", "Darkblue", {"Player/MainSail", "Player/Jib"}, 0.17254902f, 0.24313726f, 0.3137255f},
};

class LiveryTest : public ::testing::Test {
protected:
    void SetUp() override { test::usePlayFixture(h); }

    Color colourOf(const std::string& path) {
        // An unknown path throws in object(), but a part without a MeshRenderer is dereferenced as
        // null, so pass only painted parts.
        return h.object(path).getComponent<MeshRenderer>()->material().color;
    }
    void expectColour(const std::string& path, float r, float g, float b) {
        Color c = colourOf(path);
        EXPECT_FLOAT_EQ(c.r, r) << path;
        EXPECT_FLOAT_EQ(c.g, g) << path;
        EXPECT_FLOAT_EQ(c.b, b) << path;
        EXPECT_FLOAT_EQ(c.a, 1) << path;
    }

    test::Harness h;
};

TEST_F(LiveryTest, EveryChosenColourIsWornOnItsPart) {
    for (const Expected& e : kLivery) {
        SCOPED_TRACE(std::string(e.key) + " " + e.colour);
        // The choice has to be saved before the load, since the test expects the colour to be on
        // the ship after the first frame.
        h.runtime().prefs().setString(e.key, e.colour);
        h.load("Game");
        h.step();
        for (const char* part : e.parts) {
            expectColour(part, e.r, e.g, e.b);
        }
    }
}

TEST_F(LiveryTest, WithNothingChosenTheShipWearsWhiteGreyAndBrown) {
    h.load("Game");
    h.step();
    expectColour("Player/MainSail", 1, 1, 1);
    expectColour("Player/Jib", 1, 1, 1);
    expectColour("Player/Cannon", 120 / 255.0f, 120 / 255.0f, 120 / 255.0f);
    expectColour("Player/Hull", 139 / 255.0f, 90 / 255.0f, 43 / 255.0f);
}

TEST_F(LiveryTest, DarkblueChosenForAllThreePartsColoursAllThree) {
    for (const char* key : {keys::kSail, keys::kCannon, keys::kHull}) {
        h.runtime().prefs().setString(key, "Darkblue");
    }
    h.load("Game");
    h.step();
    for (const char* part : {"Player/MainSail", "Player/Jib", "Player/Cannon", "Player/Hull"}) {
        expectColour(part, 44 / 255.0f, 62 / 255.0f, 80 / 255.0f);
    }
}

TEST_F(LiveryTest, AColourNameNotInTheTableLeavesThatPartAsTheSceneMadeIt) {
    // Two different misses: "Pink" is no livery colour at all, and "darkblue" differs from
    // "Darkblue" only in case. The hull key stays unset, which is not a miss, so the hull still
    // gets its default brown.
    h.runtime().prefs().setString(keys::kCannon, "Pink");
    h.runtime().prefs().setString(keys::kSail, "darkblue");
    h.load("Game");
    // Several frames, so that a colour applied later than the first one would be noticed too.
    h.step(3);
    EXPECT_EQ(colourOf("Player/Cannon"), test::kUnpainted);
    EXPECT_EQ(colourOf("Player/MainSail"), test::kUnpainted);
    expectColour("Player/Hull", 139 / 255.0f, 90 / 255.0f, 43 / 255.0f);
}

// The shipwright scene, with a ship of its own handed to its Store.
void buildStoreWithShip(Scene& s) {
    // The scene comes first because the Store is found in it afterwards and its three part
    // pointers are then set to this ship.
    buildStoreScene(s);
    GameObject& ship = s.createObject("Player");
    auto part = [&ship](const char* name) -> GameObject& {
        GameObject& o = ship.createChild(name);
        // Starts from the same marker colour the test compares with, so a repaint by the Store
        // would show.
        o.addComponent<MeshRenderer>(nullptr, Material{.color = test::kUnpainted});
        return o;
    };
    Store& store = *s.find("Shipwright")->getComponent<Store>();
    store.sailObject = &part("MainSail");
    store.cannonObject = &part("Cannon");
    store.hullObject = &part("Hull");
}

TEST_F(LiveryTest, TheShipwrightSceneColoursNothing) {
    // The harness has already registered a scene called "Store". The test depends on this builder
    // taking its place under that name, or "Player/MainSail" would not be the ship made above.
    h.runtime().scenes().add("Store", buildStoreWithShip);
    for (const char* key : {keys::kSail, keys::kCannon, keys::kHull}) {
        h.runtime().prefs().setString(key, "Darkblue");
    }
    h.load("Store");
    h.step(5);
    for (const char* part : {"Player/MainSail", "Player/Cannon", "Player/Hull"}) {
        EXPECT_EQ(colourOf(part), test::kUnpainted) << part;
    }
}

} // namespace
} // namespace sw
