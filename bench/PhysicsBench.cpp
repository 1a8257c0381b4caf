// Costs of the physics world and the navigation mesh at the sizes the play scene reaches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace sw {
namespace {

// The builder has run by the time this returns, so pointers it fills in can be used at once. They
// lead into the scene of the returned runtime and must not outlive it.
std::unique_ptr<Runtime> runtimeWith(Scenes::Builder build) {
    RuntimeConfig config;
    config.seed = 7;
    auto runtime = std::make_unique<Runtime>(config);
    runtime->log().echo(false);
    runtime->scenes().add("Bench", std::move(build));
    runtime->loadNow("Bench");
    return runtime;
}

// The sea, its walls and `islands` round islands at seeded random places and sizes.
void seaWithIslands(Scene& s, int islands) {
    s.createObject("Sea").addComponent<NavMeshSurface>(-40, 40, 1);
    // A local generator keeps the layout apart from the runtime's own draws. Braced lists evaluate
    // left to right, so x is drawn before z; adding or reordering a draw changes the islands after
    // it.
    Random random(11);
    for (int i = 0; i < islands; ++i) {
        GameObject& island = s.createObject("Island");
        island.transform().setPosition({random.range(-34.0f, 34.0f), 0, random.range(-34.0f, 34.0f)});
        GameObject& body = island.createChild("Body");
        // The turn about x stands the cylinder's long axis, local z, upright. The x and y scales
        // then widen it, taking the radius of 0.8 to between 1.6 and 3.2.
        body.transform().setLocalRotation(Quat::euler(-90, 0, 0));
        body.transform().setLocalScale({random.range(2.0f, 4.0f), random.range(2.0f, 4.0f), 3});
        body.addComponent<Collider>(ColliderDesc{
            .shape = Shape::Cylinder, .radius = 0.8f, .height = 1, .axis = 2, .navObstacle = true});
    }
}

// One fixed step of 40 ships (20 of them with a second collider: 60 in all) crowding a walled pool.
void BM_PhysicsStep40Bodies60Colliders(benchmark::State& state) {
    auto runtime = runtimeWith([](Scene& s) {
        for (int side = 0; side < 4; ++side) {
            GameObject& wall = s.createObject("Wall");
            float along = side % 2 == 0 ? 1.0f : 0.0f;
            float sign = side < 2 ? 1.0f : -1.0f;
            // Sides 0 and 2 lie across z, 1 and 3 across x. Side 0 stands at (0, 0, 16) and is 35
            // by 4 by 1; side 1 stands at (16, 0, 0) and is 1 by 4 by 35, so the corners overlap
            // and leave no gap.
            wall.transform().setPosition({(1 - along) * 16 * sign, 0, along * 16 * sign});
            wall.addComponent<Collider>(ColliderDesc{.size = {along * 34 + 1, 4, (1 - along) * 34 + 1}});
        }
        Random random(5);
        for (int i = 0; i < 40; ++i) {
            GameObject& ship = s.createObject("Ship");
            // Rows of eight, with i / 8 a whole-number division: ship 13 is column 5 of row 1, at
            // x 6, z -7. The spacing of 4 by 5 keeps hulls of 1 by 2.2 from overlapping at the
            // start.
            ship.transform().setPosition(
                {-14 + 4.0f * static_cast<float>(i % 8), 0, -12 + 5.0f * static_cast<float>(i / 8)});
            auto& body = ship.addComponent<Rigidbody>(RigidbodyDesc{.constraints = FreezePositionY});
            body.setVelocity({random.range(-3.0f, 3.0f), 0, random.range(-3.0f, 3.0f)});
            ship.addComponent<Collider>(ColliderDesc{.center = {0, 0.3f, 0}, .size = {1, 0.8f, 2.2f}});
            if (i % 2 == 0) {
                GameObject& mast = ship.createChild("Mast");
                mast.addComponent<Collider>(ColliderDesc{
                    .shape = Shape::Capsule, .center = {0, 1.5f, 0}, .radius = 0.15f, .height = 2});
            }
        }
    });
    Physics& physics = runtime->physics();
    // Let them meet first, so that the step pays for contacts too.
    for (int i = 0; i < 120; ++i) {
        physics.step(Physics::kFixedStep);
    }
    for (auto _ : state) {
        // The pool is not reset between iterations: each step carries on from the last, so the
        // figure averages over a changing crowd.
        physics.step(Physics::kFixedStep);
    }
}
BENCHMARK(BM_PhysicsStep40Bodies60Colliders)->Unit(benchmark::kMicrosecond);

void BM_BakeSeaWith15Islands(benchmark::State& state) {
    auto runtime = runtimeWith([](Scene& s) { seaWithIslands(s, 15); });
    for (auto _ : state) {
        runtime->navigation().bake(*runtime->scene());
        benchmark::DoNotOptimize(runtime->navigation().hasMesh());
    }
}
BENCHMARK(BM_BakeSeaWith15Islands)->Unit(benchmark::kMillisecond);

// One frame of two enemies chasing a ship that circles the sea, each given the ship's new place.
void BM_TwoAgentsChaseFrame(benchmark::State& state) {
    // Declared before the runtime, because the builder captures them by reference and fills them
    // in while the scene loads.
    NavMeshAgent* hunters[2] = {};
    GameObject* prey = nullptr;
    auto runtime = runtimeWith([&](Scene& s) {
        seaWithIslands(s, 15);
        for (int i = 0; i < 2; ++i) {
            GameObject& enemy = s.createObject("Enemy");
            enemy.transform().setPosition({-30.0f + 60.0f * static_cast<float>(i), 0, -30});
            hunters[i] =
                &enemy.addComponent<NavMeshAgent>(NavMeshAgentDesc{.speed = 3.2f, .angularSpeed = 110});
        }
        prey = &s.createObject("Player");
    });
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        // A circle of radius 30 at 0.1 radians a second: the prey makes 3 units a second, just
        // under the hunters' 3.2, and a lap takes about 63 seconds, or 3770 frames.
        Vec3 at{30 * static_cast<float>(std::cos(t * 0.1)), 0, 30 * static_cast<float>(std::sin(t * 0.1))};
        prey->transform().setPosition(at);
        for (NavMeshAgent* hunter : hunters) {
            hunter->setDestination(at);
        }
        runtime->frame(1.0 / 60);
    }
}
BENCHMARK(BM_TwoAgentsChaseFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sw
