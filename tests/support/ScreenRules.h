#pragma once
// The layout rules every scene keeps, for the layout tests: the screens they are checked on, from 4:3 to
// 21:9 with and without a notch, and the checks on rectangles (inside the safe area, none over another).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/Ui.h"
#include "support/Harness.h"

namespace sw::test {

struct Screen {
    const char* name;
    Vec2 pixels;
    Insets safe;
};

// The canvas is 720 units high at any size: 1024x768 lays out as 1440x1080 does (960 units wide).
inline const Screen kScreens[] = {
    {"4:3", {1440, 1080}, {}},
    {"16:9", {1920, 1080}, {}},
    {"20:9 phone", {2400, 1080}, {}},
    {"21:9", {2520, 1080}, {}},
    {"20:9 with a notch and a home bar", {2400, 1080}, {120, 0, 40, 50}},
};

inline bool overlap(const Rect& a, const Rect& b) {
    return a.overlaps(b);
}

inline bool inside(const Rect& r, const Rect& area) {
    const float e = 0.01f;
    return r.x >= area.x - e && r.y >= area.y - e && r.x + r.w <= area.x + area.w + e &&
           r.y + r.h <= area.y + area.h + e;
}

using Placed = std::vector<std::pair<std::string, Rect>>;

// Each rectangle lies inside `area` and overlaps no other.
inline void expectApartInside(const Placed& placed, const Rect& area) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(inside(placed[i].second, area)) << placed[i].first;
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            EXPECT_FALSE(overlap(placed[i].second, placed[j].second))
                << placed[i].first << " / " << placed[j].first;
        }
    }
}

inline Rect rectOf(Harness& h, std::string_view path) {
    return h.object(path).getComponent<RectTransform>()->rect();
}

// `scene` on `screen`, its safe area as the screen reports it.
inline void loadOn(Harness& h, const Screen& screen, std::string_view scene) {
    h.runtime().input().setScreenSize(screen.pixels);
    h.runtime().input().setSafeInsets(screen.safe);
    h.load(scene);
}

} // namespace sw::test
