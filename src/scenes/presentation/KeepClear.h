#pragma once
// Marks over the view (the voyage's star pin, the enemy arrows) lie under the heads-up display's
// controls, so a mark that falls where a control is would hide behind it: these move it to the nearest
// place clear of every control instead. Presentation only.

#include <vector>

#include "platform/Ref.h"
#include "platform/Ui.h"

namespace sw {

class Camera;

// A corner camera's viewport (the minimap's) as a canvas rectangle.
Rect viewportRect(const Camera& camera, Vec2 canvasSize);

// The canvas rectangles of `controls` as last laid out: a control's own rectangle, or for a corner
// camera (the minimap) its viewport. Controls that are gone or hidden keep nothing clear.
std::vector<Rect> controlRects(const std::vector<Ref<GameObject>>& controls, Vec2 canvasSize);

// The point nearest `spot` at which a mark reaching `half` from its middle on each axis overlaps none of
// `keepOut` (with a small gap) and lies inside `area`; `spot` itself when it already does. Where no such
// point is found near it, the point in `area` nearest `spot`.
Vec2 keepClear(Vec2 spot, Vec2 half, const std::vector<Rect>& keepOut, Rect area);

} // namespace sw
