/*
 * Decorates the island in a single pass when it is created. The rock is placed first and recorded
 * in `stones`; each palm is then placed and measured against that record, so the rock has to come
 * before the palms.
 */
#include "world/IslandRendered.h"

#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace sw {

namespace {
constexpr int kPalms = 5;
constexpr float kPalmClearance = 1.0f;
} // namespace

void IslandRendered::onCreate() {
    Scene& scene = gameObject().scene();
    Vec3 centre = transform().position();
    stones.assign(1, Ref<GameObject>{});

    GameObject& rock = scene.instantiate(stoneTemplate, centre, Quat::identity());
    stone = Ref<GameObject>(rock);
    rock.transform().setParent(&gameObject(), true);
    // The upper bound is exclusive: whole offsets from -2 to 2 on each axis.
    float u = static_cast<float>(worldRandom().range(-2, 3));
    float w = static_cast<float>(worldRandom().range(-2, 3));
    rock.transform().setLocalPosition({u, 0, w});
    float sx = worldRandom().range(0.5f, 2.0f);
    float sy = worldRandom().range(0.5f, 2.0f);
    float sz = worldRandom().range(0.5f, 2.0f);
    rock.transform().setLocalScale({sx, sy, sz});
    rock.transform().setEulerAngles({0, static_cast<float>(worldRandom().range(0, 360)), 0});
    // An empty slot is skipped by the test below, so without this no palm would be removed.
    stones[0] = stone;

    for (int n = 0; n < kPalms; ++n) {
        GameObject& tree = scene.instantiate(palmTemplate, centre, Quat::identity());
        palm = Ref<GameObject>(tree);
        tree.transform().setParent(&gameObject(), true);
        float pu = static_cast<float>(worldRandom().range(-1, 2));
        float pw = static_cast<float>(worldRandom().range(-1, 2));
        tree.transform().setLocalPosition({pu, 0, pw});
        float p = static_cast<float>(worldRandom().range(-10, 10));
        float h = static_cast<float>(worldRandom().range(0, 360));
        float r = static_cast<float>(worldRandom().range(-10, 10));
        tree.transform().setEulerAngles({p, h, r});
        // Local positions are compared, in grid units. With the rock at (0, 0), palms there or at
        // (1, 0) go, while one at (1, 1), about 1.41 away, stays. With the rock at (2, 2) every
        // palm stays. Palms are not tested against each other and may share a spot.
        for (const Ref<GameObject>& s : stones) {
            if (GameObject* rockObject = s.get();
                rockObject && distance(rockObject->transform().localPosition(), tree.transform().localPosition()) <=
                                  kPalmClearance) {
                destroy(tree);
            }
        }
    }
}

} // namespace sw
