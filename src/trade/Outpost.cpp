/*
 * Publishes this object through Map::outpost on creation, so the chart can reach it.
 */
#include "trade/Outpost.h"

#include "chart/Map.h"
#include "platform/GameObject.h"

namespace sw {

void Outpost::onCreate() { Map::outpost = Ref<GameObject>(gameObject()); }

} // namespace sw
