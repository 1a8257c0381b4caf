#include "platform/ui/UiLayerSplit.h"

#include <cstring>

namespace sw {

namespace {

struct Hasher {
    std::uint64_t h;
    void add(std::uint64_t v) {
        // FNV-style mixing, a word at a time.
        h = (h ^ v) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    void add(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add(static_cast<std::uint64_t>(bits));
    }
    void add(Rect r) {
        add(r.x);
        add(r.y);
        add(r.w);
        add(r.h);
    }
    void add(Color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
};

} // namespace

std::uint64_t hashUiQuad(const UiQuad& q, std::uint64_t seed) {
    Hasher h{seed ^ 0xCBF29CE484222325ull};
    h.add(static_cast<std::uint64_t>(q.primitive) << 32 | q.sprite.value);
    h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(q.paint)));
    h.add(q.rect);
    h.add(q.pivot.x);
    h.add(q.pivot.y);
    h.add(q.rotation);
    h.add(q.color);
    h.add(q.accent);
    h.add(q.outlineColor);
    h.add(q.radius);
    h.add(q.outline);
    h.add(q.clipRight);
    h.add(q.u0);
    h.add(q.v0);
    h.add(q.u1);
    h.add(q.v1);
    h.add(q.hole);
    return h.h;
}

bool UiLayerSplit::split(const UiDrawList& list, int width, int height) {
    ++frame_;
    inLayer_.assign(list.quads.size(), 0);
    for (const UiElement& e : list.elements) {
        std::uint64_t hash = e.id;
        for (std::size_t i = e.first; i < e.first + e.count; ++i) {
            hash = hashUiQuad(list.quads[i], hash);
        }
        Seen& seen = seen_[e.id];
        seen.steady = seen.frame != 0 && seen.hash == hash ? seen.steady + 1 : 0;
        seen.hash = hash;
        seen.frame = frame_;
        if (seen.steady >= kSteadyFrames) {
            for (std::size_t i = e.first; i < e.first + e.count; ++i) {
                inLayer_[i] = 1;
            }
        }
    }
    std::erase_if(seen_, [&](const auto& entry) { return entry.second.frame != frame_; });
    // The layer is drawn first, so a quad of it must not lie over a quad drawn after it: such a quad is
    // drawn over the layer too, and so, in turn, is any of the layer's quads that lies over that one.
    over_.clear();
    Hasher layer{static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height)};
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        Rect box = uiReach(list.quads[i]);
        if (inLayer_[i]) {
            for (const Rect& o : over_) {
                if (box.overlaps(o)) {
                    inLayer_[i] = 0;
                    break;
                }
            }
        }
        if (!inLayer_[i]) {
            over_.push_back(box);
        } else {
            layer.add(hashUiQuad(list.quads[i], 0));
        }
    }
    // Never 0, which stands for no layer at all.
    std::uint64_t hash = layer.h | 1;
    bool redraw = hash != layerHash_;
    layerHash_ = hash;
    return redraw;
}

} // namespace sw
