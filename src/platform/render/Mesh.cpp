#include "platform/Mesh.h"

#include <algorithm>

namespace sw {

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const Vertex& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                     std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                     std::max(boundsMax.z, v.position.z)};
    }
}

} // namespace sw
