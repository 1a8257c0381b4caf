// The sea a world seed generates: the same on every build (the digests below are shared by the desktop
// and the WebAssembly logic tests), and untouched by anything drawn from the play stream.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "chart/Map.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "support/Harness.h"
#include "trade/Voyage.h"

namespace sw {
namespace {

class Digest {
public:
    void add(std::int64_t v) {
        for (int k = 0; k < 8; ++k) {
            hash_ = (hash_ ^ static_cast<std::uint8_t>(v >> (8 * k))) * 0x100000001B3ull;
        }
    }
    // Quantised, so a last-bit difference in a float sum on another compiler does not count.
    void add(float v) { add(static_cast<std::int64_t>(std::lround(v * 256.0f))); }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const std::string& s) {
        for (char c : s) {
            add(static_cast<std::int64_t>(c));
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

void addTree(Digest& d, GameObject& o) {
    d.add(o.name());
    d.add(o.transform().localPosition());
    d.add(o.transform().localEulerAngles());
    d.add(o.transform().localScale());
    for (int k = 0; k < o.transform().childCount(); ++k) {
        addTree(d, o.transform().child(k));
    }
}

template <class T> T& componentOf(Scene& s) {
    for (const auto& o : s.objects()) {
        if (auto* c = o->getComponent<T>()) {
            return *c;
        }
    }
    ADD_FAILURE() << "no such component in the scene";
    std::abort();
}

// Everything the sea is made of: the islands with their dressing and the wrecks, in the order they
// were placed, and the first voyage: how many islands it asks for and where its first waypoint lies.
std::uint64_t seaDigest(test::Harness& h) {
    Digest d;
    addTree(d, h.object("Islands"));
    h.step();
    d.add(static_cast<std::int64_t>(componentOf<Voyage>(h.scene()).voyageChestAmount));
    Voyage::voyageAccepted = true;
    h.step(3);
    GameObject* waypoint = componentOf<Map>(h.scene()).iMapWaypoint.get();
    EXPECT_NE(waypoint, nullptr);
    if (waypoint) {
        d.add(waypoint->transform().localPosition());
    }
    return d.value();
}

TEST(WorldDigestTest, AWorldSeedGivesTheSameSeaOnEveryBuild) {
    struct Case {
        std::uint64_t seed;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {1, 0xFB1F469CB805097ull},
        {3, 0x25DF2F7A54A130A1ull},
        {424242, 0x62782A423E006D52ull},
        {16777215, 0xD0FE6EDEBF607FADull},
        {0xFFFFFFFFFFFFFFFFull, 0xB123BDA2D1B256A2ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        test::Harness h({.seed = c.seed});
        h.load("Game");
        EXPECT_EQ(h.runtime().worldSeed(), c.seed);
        std::uint64_t digest = seaDigest(h);
        EXPECT_EQ(digest, c.digest) << "0x" << std::hex << digest;
    }
}

TEST(WorldDigestTest, ThePlayStreamAndEarlierSeasLeaveTheSeaAlone) {
    test::Harness h({.seed = 3});
    h.load("Game");
    std::uint64_t first = seaDigest(h);

    // A sea that follows, with the play stream drawn on and the chart's island list longer by the
    // islands of the sea before.
    for (int k = 0; k < 1000; ++k) {
        h.runtime().random().value();
    }
    h.load("Game");
    EXPECT_NE(h.runtime().worldSeed(), 3u) << "a load without a seed set for it gets a fresh sea";
    EXPECT_NE(seaDigest(h), first);

    h.runtime().setWorldSeed(3);
    h.load("Game");
    EXPECT_EQ(h.runtime().worldSeed(), 3u);
    EXPECT_EQ(seaDigest(h), first);

    // Another play seed, the same world seed.
    test::Harness other({.seed = 99});
    other.runtime().setWorldSeed(3);
    other.load("Game");
    EXPECT_EQ(seaDigest(other), first);
}

} // namespace
} // namespace sw
