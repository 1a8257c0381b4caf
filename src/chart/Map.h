#pragma once
// The chart: markers for the ship, the outpost, the islands, the enemy ships and the voyage waypoint on
// the map panel, at five chart units per world unit. It draws and tests the voyage waypoints and decides
// whether the ship is near the outpost, all on marker positions; its object stays active while the map
// panel is hidden, so those tests run during play.

#include <string>
#include <vector>

#include "platform/ClassWide.h"
#include "platform/Scene.h"

namespace sw {

class Map : public Component {
public:
    // Slot k holds the island of placement attempt k (20 slots; 15 to 19 stay empty).
    SW_CLASS_WIDE(std::vector<Ref<GameObject>>, islands);
    // Slot 0 holds "Enemy0", slot 1 "Enemy1" (10 slots).
    SW_CLASS_WIDE(std::vector<Ref<GameObject>>, enemies);
    // The enemy ship that sank last.
    SW_CLASS_WIDE(std::string, sunkShip);
    SW_CLASS_WIDE(Ref<GameObject>, player);
    SW_CLASS_WIDE(Ref<GameObject>, outpost);
    // Polled flag: the chests of a completed voyage were sold.
    SW_CLASS_WIDE(bool, soldItems, false);

    // Scene references: the chart's background (every marker's parent) and the marker templates.
    Ref<GameObject> mapBackground;
    TemplateRef mapPlayerTemplate;
    TemplateRef mapOutpost;
    TemplateRef mapIsland;
    TemplateRef mapEnemy;
    TemplateRef mapWaypoint;

    // World-to-chart factor: a world point (x, y, z) stands at the chart position (5x, 5z, 5y).
    int mapScale = 5;
    Ref<GameObject> mapPlayerClone;
    Ref<GameObject> iMapOutpost;
    // Island markers, packed from slot 0; as long as IslandSpawner::islandsAmount at the first frame.
    std::vector<Ref<GameObject>> mapIslands;
    // The next free slot of mapIslands.
    int i = 0;
    // Enemy marker slots: slot 0 stands for "Enemy0", slot 1 for "Enemy1".
    std::vector<Ref<GameObject>> mapEnemyClone;
    bool mapEnemy1Free = true;
    bool mapEnemy2Free = true;
    Ref<GameObject> iMapWaypoint;
    // A waypoint has been drawn for the current voyage.
    bool waypointSet = false;

    // Makes the markers from the registries (filled by creation hooks) and starts the sunk-ship check.
    void onStart() override;
    // Waypoints, arrival, nearness to the outpost, then the moving markers; also at time scale 0.
    void onFrame() override;

    SW_METHODS(Map, SW_METHOD(checkForSunkShips), SW_METHOD(SetWaypoint))

private:
    void InstantiatePlayer();
    void InstantiateOutpost();
    void InstantiateIsland();
    void InstantiateEnemy();
    // Removes the marker of the ship named in sunkShip, then asks for itself again in 1 game second.
    void checkForSunkShips();
    // Puts the waypoint on a random island marker unless the voyage is complete.
    void SetWaypoint();
    void AtWaypoint();
    void AtOutpost();
    void UpdatePlayerPosition();
    void UpdateEnemyPosition();

    Vec3 chartPosition(const GameObject& o) const;
    // A copy of the template under mapBackground at a chart position; nullptr without a template.
    GameObject* placeMarker(const TemplateRef& marker, Vec3 chartPos);
    // A ship's heading: the vertical-axis component of its world Euler angles, degrees.
    static float heading(const GameObject& o) { return o.transform().eulerAngles().y; }
};

} // namespace sw
