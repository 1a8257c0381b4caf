#pragma once
// Templates of the play scene, shared by the scene builder and the tests.

#include "platform/Effects.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sw {

// Render layers: the world every view sees, and the marks only the minimap sees.
inline constexpr unsigned kWorldLayer = 1;
inline constexpr unsigned kMinimapLayer = 2;

// The enemy ships' agent radius, which the navigation mesh is padded by.
inline constexpr float kEnemyAgentRadius = 1.2f;

TemplateRef islandTemplate();
TemplateRef wreckTemplate();
TemplateRef cratesTemplate();
TemplateRef enemyTemplate(TemplateRef crates);

// A child object with a mesh and its own material colour.
GameObject& meshObject(GameObject& parent, std::string name, MeshRef mesh, Color color = Color::white());

// A cannon's effects: the ball that flies (with the muzzle flash under it) and the smoke that drifts.
struct GunEffects {
    ParticleSystem* ball;
    ParticleSystem* smoke;
};
GunEffects gunEffects(GameObject& parent, Vec3 muzzle);

} // namespace sw
