#include "platform/Mesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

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

std::optional<Mesh> withSharedCorners(const Mesh& mesh) {
    const std::size_t corners = mesh.indices.empty() ? mesh.vertices.size() : mesh.indices.size();
    auto corner = [&](std::size_t i) -> const Vertex& {
        return mesh.vertices[mesh.indices.empty() ? i : mesh.indices[i]];
    };
    if (corners % 3 != 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < corners; i += 3) {
        const Vertex &a = corner(i), &b = corner(i + 1), &c = corner(i + 2);
        if (!(a.normal == b.normal && b.normal == c.normal && a.color == b.color && b.color == c.color)) {
            return std::nullopt;
        }
    }
    Mesh out;
    out.boundsMin = mesh.boundsMin;
    out.boundsMax = mesh.boundsMax;
    out.indices.reserve(corners);
    // The first corner made at each point, which the faces that do not end there share.
    auto position = [](const Vec3& p) { return std::array{p.x, p.y, p.z}; };
    std::map<std::array<float, 3>, std::uint32_t> firstAt;
    for (std::size_t i = 0; i < corners; i += 3) {
        // The face ends on a point no corner stands at yet where it can, so that its own corner is
        // also the one the others share; else on its last.
        int last = 2;
        for (int k : {2, 0, 1}) {
            if (!firstAt.contains(position(corner(i + static_cast<std::size_t>(k)).position))) {
                last = k;
                break;
            }
        }
        std::array<std::uint32_t, 3> made{};
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = corner(i + static_cast<std::size_t>(k));
            const auto next = static_cast<std::uint32_t>(out.vertices.size());
            auto [first, isNew] = firstAt.try_emplace(position(v.position), next);
            made[static_cast<std::size_t>(k)] = k == last || isNew ? next : first->second;
            if (k == last || isNew) {
                out.vertices.push_back(v);
            }
        }
        // Turned round so that its own corner comes last, keeping its winding.
        for (int k = 1; k <= 3; ++k) {
            out.indices.push_back(made[static_cast<std::size_t>((last + k) % 3)]);
        }
    }
    return out;
}

} // namespace sw
