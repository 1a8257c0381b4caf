#pragma once
// Scatters up to fifteen islands and five shipwrecks over the sea when the play scene loads. A point is
// used only when few colliders are near it; otherwise that attempt is dropped.

#include <vector>

#include "platform/ClassWide.h"
#include "platform/Scene.h"

namespace sw {

class IslandSpawner : public Component {
public:
    // The wrecks of the current play scene, slot 0 upward without gaps (5 slots).
    SW_CLASS_WIDE(std::vector<Ref<GameObject>>, shipwrecks);
    // Islands placed since the process started.
    SW_CLASS_WIDE(int, islandsAmount, 0);
    // Wrecks placed since the last reset: the next free slot of `shipwrecks`.
    SW_CLASS_WIDE(int, shipwreckAmount, 0);

    TemplateRef islandTemplate;
    TemplateRef shipwreckTemplate;
    Ref<GameObject> island;
    Ref<GameObject> shipwreck;
    int i = 0;
    int j = 0;
    Vec3 islandLocation{};
    Vec3 shipwreckLocation{};
    Vec3 islandLocationCheck{};
    Vec3 shipwreckLocationCheck{};
    float checkRadius = 6;
    float mapMin = 0;
    float mapMax = 0;

    // Runs the whole placement.
    void onCreate() override;

private:
    void SpawnIsland();
    void SpawnShipwreck();
    // Draws x then z; true when the point two units above the sea is free enough.
    bool drawFreePoint(Vec3& location, Vec3& check);
};

} // namespace sw
