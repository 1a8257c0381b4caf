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
// The ship with its rig as a box in its own frame: its blob shadow falls from the sails as well.
inline constexpr Vec3 kShipRigCentre{0, 1.0f, 0.05f};
inline constexpr Vec3 kShipRigSize{1.3f, 2.7f, 2.4f};
// The ghost of the player's ship: every part in one mesh, its colours washed pale (its material makes
// it translucent), so it reads as the ship without being taken for it and costs a single draw.
MeshRef ghostShip();

// An enemy ship: dark hull, red sails.
MeshRef enemyShip();

// The island body in its own frame, where z is the height axis (the spawner scales it (a, b, 3)).
MeshRef islandBody();
// Where the island body's beach meets the water, in its own units of radius.
inline constexpr float kIslandShore = 0.88f;
MeshRef rock();
MeshRef palm();
// The palm as scenery in the distance: the same outline at half the triangles.
MeshRef distantPalm();
// Below this many pixels across on screen a palm is drawn as the distant one.
inline constexpr float kPalmDistantBelow = 90;
// The palm's trunk and crown as boxes in its own space (the follow camera keeps clear of them).
inline constexpr Vec3 kPalmTrunkCentre{0.09f, 0.8f, 0};
inline constexpr Vec3 kPalmTrunkSize{0.3f, 3.6f, 0.3f};
inline constexpr Vec3 kPalmCrownCentre{0.175f, 2.58f, 0};
inline constexpr Vec3 kPalmCrownSize{2.2f, 0.6f, 2.2f};
MeshRef wreck();
MeshRef crates();
// A line of red and white buoys along +x, `length` long and centred on the origin, about `spacing` apart:
// where the chart ends, so a ship sailing straight out sees why it stops.
MeshRef edgeBuoys(float length, float spacing);
MeshRef outpost();
// The outpost's waterline radius, and its pier: turned kPierTurn degrees, its box in that frame.
inline constexpr float kOutpostShore = 3.3f;
inline constexpr float kPierTurn = 45;
inline constexpr Vec3 kPierCentre{0, 0.2f, 7.3f};
inline constexpr Vec3 kPierSize{1.0f, 0.5f, 10.6f};
// The hut with its roof, and the flag on its pole, as boxes in the outpost's frame.
inline constexpr Vec3 kHutCentre{0, 2.05f, 0};
inline constexpr Vec3 kHutSize{2.9f, 2.7f, 2.9f};
inline constexpr Vec3 kFlagCentre{-1.4f, 1.6f, -1.3f};
inline constexpr Vec3 kFlagSize{0.2f, 2.6f, 0.95f};

// Presentation marks. The beacon: a tall soft column over a voyage's goal, white (its material gives the
// colour), fading out towards the top. Seen only on the minimap: a flat arrow pointing along +z and a
// flat ring, both white over a dark rim.
MeshRef beacon();
MeshRef chartArrow();
MeshRef chartRing();
// The outpost's mark on the minimap, as the chart draws it: a dark anchor on a white disc (its material
// gives the disc's colour) over a dark rim, the anchor's crown towards +z (north).
MeshRef chartAnchor();

} // namespace sw::art
