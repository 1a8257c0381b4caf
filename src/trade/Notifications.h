#pragma once
// The four notice banners at the top of the screen. Each shows on its flag in the frame step and every
// showing starts a routine that hides all four banners three game seconds later; the first routine to
// end hides them all.

#include "platform/ClassWide.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class Notifications : public Component {
public:
    // Scene references: the voyage-accepted, chest-found, voyage-completed, shipwreck-looted banners.
    Ref<GameObject> voyageAcceptedN;
    Ref<GameObject> chestFoundN;
    Ref<GameObject> voyageCompletedN;
    Ref<GameObject> shipwreckLootedN;

    // Polled flags: show the voyage-accepted, chest-found, voyage-completed, shipwreck-looted banner.
    SW_CLASS_WIDE(bool, displayVAN, false);
    SW_CLASS_WIDE(bool, displayCFN, false);
    SW_CLASS_WIDE(bool, displayVCN, false);
    SW_CLASS_WIDE(bool, displaySLN, false);

    // Every frame, also at time scale 0: shows the banners whose flags are raised, in that order.
    void onFrame() override;

private:
    void VAN();
    void CFN();
    void VCN();
    void SLN();
    // Shows one banner and starts its own hiding routine.
    void showBanner(const Ref<GameObject>& banner);
    // A new hiding routine, not yet started: waits 3 game seconds, then hides the four banners.
    Routine hideNotifications();
};

} // namespace sw
