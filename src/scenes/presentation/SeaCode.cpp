/*
 * Turns the world seed into its code for the label, when there is one, then logs a single line
 * with the code, the raw seed and the x and z of every island still alive.
 */
#include "scenes/presentation/SeaCode.h"

#include <cmath>
#include <string>

#include "chart/Map.h"
#include "core/SeedCode.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

namespace sw {

namespace {

// Tenths of a unit: enough to tell two seas apart, and past any last-bit difference between compilers.
std::string tenths(float v) {
    // Rounded before the sign is taken: -12.34 becomes -123 and prints "-12.3", while -0.04
    // becomes 0 and prints "0.0" with no minus.
    long n = std::lround(v * 10.0f);
    std::string sign = n < 0 ? "-" : "";
    n = std::labs(n);
    return sign + std::to_string(n / 10) + "." + std::to_string(n % 10);
}

} // namespace

void SeaCode::onStart() {
    std::uint64_t seed = runtime().worldSeed();
    std::string code = seedText(seed);
    if (Text* t = label.get()) {
        t->text = kPrefix + code;
    }
    std::string line = "sea " + code + " (world seed " + std::to_string(seed) + "), islands at";
    for (const Ref<GameObject>& island : Map::islands) {
        if (const GameObject* o = island.get()) {
            Vec3 p = o->transform().position();
            line += " " + tenths(p.x) + "," + tenths(p.z);
        }
    }
    log().info(line);
}

} // namespace sw
