/*
 * Derives from a mesh's vertices and indices the box used for culling and the key by which equal
 * shapes are batched; both go stale when the geometry changes.
 */
#include "platform/Mesh.h"

#include <algorithm>
#include <cstring>

namespace sw {

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    // Starting from a real vertex, not zero, keeps the origin out of the box of a mesh that lies
    // away from it.
    boundsMin = boundsMax = vertices.front().position;
    for (const Vertex& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                     std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                     std::max(boundsMax.z, v.position.z)};
    }
}

void Mesh::computeShapeKey() {
    // A multiply-xorshift hash over the vertices' and indices' bytes, eight at a time, then their counts.
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&](std::uint64_t word) {
        h ^= word;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    auto mixBytes = [&](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            mix(word);
        }
        if (i < bytes) {
            std::uint64_t tail = 0;
            std::memcpy(&tail, p + i, bytes - i);
            mix(tail);
        }
    };
    mixBytes(vertices.data(), vertices.size() * sizeof(Vertex));
    mixBytes(indices.data(), indices.size() * sizeof(std::uint32_t));
    // The tail is padded with zeros, so the counts help tell apart data that differs only in
    // length.
    mix(vertices.size());
    mix(indices.size());
    // Zero means "no key" to shapeOf(), which then falls back to the mesh's address.
    shapeKey = h == 0 ? 1 : h;
}

} // namespace sw
