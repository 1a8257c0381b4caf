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
MeshRef rock();
MeshRef palm();
MeshRef wreck();
MeshRef crates();
MeshRef outpost();

} // namespace sw::art
