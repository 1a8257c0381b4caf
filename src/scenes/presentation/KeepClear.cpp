#include "scenes/presentation/KeepClear.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Render.h"

namespace sw {

namespace {

// Between a mark and the controls it keeps clear of (canvas units).
constexpr float kGap = 6;
// How many controls in a row a mark may be moved past (the deck buttons stand in a column).
constexpr int kSteps = 4;

} // namespace

Rect viewportRect(const Camera& camera, Vec2 canvasSize) {
    const ViewRect& v = camera.desc().viewport;
    return {v.x * canvasSize.x, v.y * canvasSize.y, v.w * canvasSize.x, v.h * canvasSize.y};
}

std::vector<Rect> controlRects(const std::vector<Ref<GameObject>>& controls, Vec2 canvasSize) {
    std::vector<Rect> rects;
    for (const Ref<GameObject>& c : controls) {
        const GameObject* o = c.get();
        if (!o || !o->activeInHierarchy()) {
            continue;
        }
        if (const auto* rect = o->getComponent<RectTransform>()) {
            rects.push_back(rect->rect());
        } else if (const auto* camera = o->getComponent<Camera>(); camera && camera->enabled()) {
            rects.push_back(viewportRect(*camera, canvasSize));
        }
    }
    return rects;
}

Vec2 keepClear(Vec2 spot, Vec2 half, const std::vector<Rect>& keepOut, Rect area) {
    // Where the mark's middle may go: inside the area, outside every control grown by the mark's reach.
    Vec2 lo{area.x + half.x, area.y + half.y}, hi{area.x + area.w - half.x, area.y + area.h - half.y};
    if (hi.x < lo.x) {
        lo.x = hi.x = area.x + area.w * 0.5f;
    }
    if (hi.y < lo.y) {
        lo.y = hi.y = area.y + area.h * 0.5f;
    }
    auto inArea = [&](Vec2 p) { return Vec2{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)}; };
    auto blocking = [&](Vec2 p) -> const Rect* {
        for (const Rect& r : keepOut) {
            if (p.x > r.x - half.x - kGap && p.x < r.x + r.w + half.x + kGap && p.y > r.y - half.y - kGap &&
                p.y < r.y + r.h + half.y + kGap) {
                return &r;
            }
        }
        return nullptr;
    };
    Vec2 start = inArea(spot);
    Vec2 best = start;
    float bestDistance = -1;
    // Step out of the control in the way across each of its four sides, and on from there past the next
    // one, keeping the free point nearest the spot.
    std::vector<Vec2> open{start};
    for (int step = 0; step <= kSteps && !open.empty(); ++step) {
        std::vector<Vec2> next;
        for (Vec2 p : open) {
            const Rect* r = blocking(p);
            if (!r) {
                float d = (p - spot).length();
                if (bestDistance < 0 || d < bestDistance) {
                    best = p;
                    bestDistance = d;
                }
                continue;
            }
            const float e = 0.5f;
            for (Vec2 out :
                 {Vec2{r->x - half.x - kGap - e, p.y}, Vec2{r->x + r->w + half.x + kGap + e, p.y},
                  Vec2{p.x, r->y - half.y - kGap - e}, Vec2{p.x, r->y + r->h + half.y + kGap + e}}) {
                next.push_back(inArea(out));
            }
        }
        open = std::move(next);
    }
    return best;
}

} // namespace sw
