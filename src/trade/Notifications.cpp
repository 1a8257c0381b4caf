/*
 * Turns class-wide flags into timed banners: onFrame lowers a raised flag and calls its method,
 * and the four methods meet in showBanner, which shows the banner and starts the hiding routine.
 */
#include "trade/Notifications.h"

#include "platform/GameObject.h"

namespace sw {

namespace {

constexpr float kBannerSeconds = 3;

} // namespace

void Notifications::onFrame() {
    if (displayVAN) {
        displayVAN = false;
        VAN();
    }
    if (displayCFN) {
        displayCFN = false;
        CFN();
    }
    if (displayVCN) {
        displayVCN = false;
        VCN();
    }
    if (displaySLN) {
        displaySLN = false;
        SLN();
    }
}

void Notifications::VAN() {
    showBanner(voyageAcceptedN);
}
void Notifications::CFN() {
    showBanner(chestFoundN);
}
void Notifications::VCN() {
    showBanner(voyageCompletedN);
}
void Notifications::SLN() {
    showBanner(shipwreckLootedN);
}

void Notifications::showBanner(const Ref<GameObject>& banner) {
    show(banner, true);
    startRoutine(hideNotifications());
}

Routine Notifications::hideNotifications() {
    // The routine dies with this component's object, so it never outlives `this`.
    return Routine().wait(kBannerSeconds, [this] {
        // Hiding covers all four banners whichever one started the routine. With one shown at 0 s
        // and another at 2 s, both vanish at 3 s, and the second routine finds them already hidden
        // at 5 s.
        show(voyageAcceptedN, false);
        show(chestFoundN, false);
        show(voyageCompletedN, false);
        show(shipwreckLootedN, false);
    });
}

} // namespace sw
