// A player who buys the blue sails in the shipwright and then stays there: the harness presses the
// buy button through the pointer path a finger takes, says "bought" on stdout, and goes on running
// frames in real time until it is killed. scripts/purchase-kill-test kills it and reads the profile.
//
//   build/release/shipwright-purchase PROFILE
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/ProfileKeys.h"
#include "support/Harness.h"

int main(int argc, char** argv) {
    using namespace sw;
    if (argc != 2) {
        std::fprintf(stderr, "usage: shipwright-purchase PROFILE\n");
        return 2;
    }
    test::Harness h({.profile = argv[1]});
    h.load("Store");
    h.step();
    const int before = h.runtime().prefs().getInt(keys::kCoin, 0);
    h.press("Canvas/Sails/Items/Blue/Button");
    if (h.runtime().prefs().getInt(keys::kBluesails, 0) != 1) {
        std::fprintf(stderr, "shipwright-purchase: the blue sails were not bought (%d coins)\n", before);
        return 1;
    }
    std::printf("bought: %d coins left\n", h.runtime().prefs().getInt(keys::kCoin, 0));
    std::fflush(stdout);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        h.step();
    }
}
