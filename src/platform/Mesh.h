#pragma once
// Meshes built in code: triangles of positions, normals and vertex colours. Flat-shaded meshes keep a
// vertex per triangle corner so each face has its own normal.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"

namespace sw {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Color color;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Bounds of the positions, for culling and hulls.
    Vec3 boundsMin{}, boundsMax{};
    void computeBounds();
};
using MeshRef = std::shared_ptr<const Mesh>;

} // namespace sw
