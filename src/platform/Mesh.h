#pragma once
// Meshes built in code: triangles of positions, normals and vertex colours. Flat-shaded meshes keep a
// vertex per triangle corner so each face has its own normal.

#include <cstdint>
#include <memory>
#include <optional>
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

// `mesh` with its flat faces sharing corners: each face's normal and colour go on its last corner, which
// ends that face only (the corner whose values a triangle's flat outputs take), and its other two
// corners are whichever corner at that point came first. A drawing thread then works on about half as
// many corners for the same picture, as long as what it hands on from a corner's normal or colour is
// flat. Faces keep their corners' order round. Nullopt when the faces of `mesh` are not all flat, one
// normal and one colour at their three corners.
std::optional<Mesh> withSharedCorners(const Mesh& mesh);

} // namespace sw
