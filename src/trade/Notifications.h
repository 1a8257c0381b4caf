#pragma once
// The four notice banners at the top of the screen.

#include "platform/Component.h"

namespace sw {

class Notifications : public Component {
public:
    // Polled flags: show the voyage-accepted, chest-found, voyage-completed, shipwreck-looted banner.
    static inline bool displayVAN = false;
    static inline bool displayCFN = false;
    static inline bool displayVCN = false;
    static inline bool displaySLN = false;
};

} // namespace sw
