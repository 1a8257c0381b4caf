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

void Mesh::computeShapeKey() {
    // FNV-1a over the bytes of the vertices and indices, then their counts.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) {
            h = (h ^ p[i]) * 1099511628211ull;
        }
    };
    mix(vertices.data(), vertices.size() * sizeof(Vertex));
    mix(indices.data(), indices.size() * sizeof(std::uint32_t));
    std::size_t counts[2] = {vertices.size(), indices.size()};
    mix(counts, sizeof counts);
    shapeKey = h == 0 ? 1 : h;
}

} // namespace sw
