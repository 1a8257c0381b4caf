#pragma once
// Procedural models of the sea world, built once and shared by every copy. Each model is in its
// object's own frame: +z forward, y up, the sea surface at y = 0.

#include "platform/Mesh.h"

namespace sw::art {

// The player's ship, in parts so that the livery can colour the sails, cannon and hull. The livery
// parts are white; their material colour gives them their colour.
MeshRef shipHull();     // livery: the planking
MeshRef shipTrim();     // wood: deck, rails, keel, mast, spars
MeshRef shipMainSail(); // livery
MeshRef shipJib();      // livery
MeshRef shipCannon();   // livery: the barrel
MeshRef shipFlag();

// An enemy ship: dark hull, red sails.
MeshRef enemyShip();

// The island body in its own frame, where z is the height axis (the spawner scales it (a, b, 3)).
MeshRef islandBody();
// Where the island body's beach meets the water, in its own units of radius.
inline constexpr float kIslandShore = 0.88f;
MeshRef rock();
MeshRef palm();
MeshRef wreck();
MeshRef crates();
MeshRef outpost();
// The outpost's waterline radius, and its pier: turned kPierTurn degrees, its box in that frame.
inline constexpr float kOutpostShore = 3.3f;
inline constexpr float kPierTurn = 45;
inline constexpr Vec3 kPierCentre{0, 0.2f, 7.3f};
inline constexpr Vec3 kPierSize{1.0f, 0.5f, 10.6f};

// Presentation marks. The beacon: a tall soft column over a voyage's goal, white (its material gives the
// colour), fading out towards the top. Seen only on the minimap: a flat arrow pointing along +z and a
// flat ring, both white over a dark rim.
MeshRef beacon();
MeshRef chartArrow();
MeshRef chartRing();

} // namespace sw::art
