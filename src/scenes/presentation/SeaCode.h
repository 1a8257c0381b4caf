#pragma once
// Names the sea in play by its code (core/SeedCode.h) on the pause panel, so that any sea can be shared,
// and writes it to the developer log with where its islands lie: one line that the desktop's --log and
// the web page's console print alike for the same sea. Presentation only.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class Text;

class SeaCode : public Component {
public:
    static constexpr const char* kPrefix = "Sea: ";

    Ref<Text> label;

    // After the creation hooks have placed the islands.
    void onStart() override;
};

} // namespace sw
