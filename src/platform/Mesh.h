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
    // A hash of the vertices and indices (0: not computed): meshes built alike share it, so the
    // renderer draws them together and keeps one copy of them for the GPU.
    std::uint64_t shapeKey = 0;
    void computeBounds();
    void computeShapeKey();
};
using MeshRef = std::shared_ptr<const Mesh>;

} // namespace sw
