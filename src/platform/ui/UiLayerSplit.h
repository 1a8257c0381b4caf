#pragma once
// Most of the UI looks the same from one frame to the next (panels, button faces, labels), and redrawing
// it every frame at full resolution costs a software rasteriser a good part of the frame. UiLayerSplit
// tells, from the draw lists alone, which quads have stayed the same for a while: those are kept drawn
// in a layer of their own, redrawn only when one of them changes, comes or goes (or the screen's size
// does), and the rest (a moving knob, a sweep, a marker, a pressed button, a label just changed) are
// drawn over that layer every frame.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/UiDrawList.h"

namespace sw {

class UiLayerSplit {
public:
    // Frames an element must stay the same before it joins the layer.
    static constexpr int kSteadyFrames = 45;

    // Decides this frame's split of `list`, drawn onto a `width` x `height` target: which quads the
    // layer holds (inLayer()), and whether the layer must be drawn again for it.
    bool split(const UiDrawList& list, int width, int height);
    // By quad: in the layer (true) or drawn over it this frame.
    const std::vector<std::uint8_t>& inLayer() const { return inLayer_; }
    // Forgets the layer, so that the next split redraws it (its texture was lost or remade).
    void invalidate() { layerHash_ = 0; }

private:
    struct Seen {
        std::uint64_t hash = 0;
        int steady = 0;
        std::uint32_t frame = 0;
    };
    std::unordered_map<std::uint64_t, Seen> seen_;
    std::vector<std::uint8_t> inLayer_;
    std::vector<Rect> over_;
    std::uint64_t layerHash_ = 0;
    std::uint32_t frame_ = 0;
};

// A hash of everything about a quad that shows.
std::uint64_t hashUiQuad(const UiQuad& q, std::uint64_t seed);

} // namespace sw
