/*
 * Builds flat-shaded triangle meshes out of simple shapes. Most shapes gather local triangles in
 * ShapeFaces, which turns each to face a given outward direction, and then emit them through a
 * Placement into face(), which appends three vertices sharing one normal. triangle() and quad()
 * skip that and trust the caller's winding, while add() copies another mesh with its own normals.
 * Shapes accumulate in vertices_ until buildMesh() copies them into a mesh with its bounds and
 * shape key.
 */
#include "platform/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace sw {

namespace {

// Not normalised: the length is twice the triangle's area, which lets ShapeFaces::add() detect
// slivers. The direction follows the winding, so a, b, c at (0,0,0), (1,0,0), (0,1,0) give +z.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) {
    return cross(b - a, c - a);
}

// A placement as a point transform plus what it does to windings and normals.
struct Placement {
    Place at;
    // True for an odd number of negative scales. Two of them, as in (-1, -1, 1), amount to a half
    // turn and leave the winding alone.
    bool mirrors = false;

    explicit Placement(const Place& p) : at(p), mirrors(p.scale.x * p.scale.y * p.scale.z < 0) {}
    Vec3 point(Vec3 p) const { return at.position + at.rotation * scale(p, at.scale); }
    // Normals go through the inverse transpose: divide by the scale, then rotate.
    Vec3 normal(Vec3 n) const {
        // An axis flattened to zero scale contributes nothing instead of dividing by zero. With
        // scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before it is rotated and
        // normalised.
        auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
        return (at.rotation * Vec3{n.x * inv(at.scale.x), n.y * inv(at.scale.y), n.z * inv(at.scale.z)})
            .normalized();
    }
};

// Collects local-space triangles of one shape, oriented so that they face `outward`, then places them.
class ShapeFaces {
public:
    // Callers may pass the corners in either winding, since `outward` decides. Triangles with
    // almost no area are dropped, which lets lathe() treat a band that touches the axis like any
    // other.
    void add(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        Vec3 n = faceNormal(a, b, c);
        if (n.lengthSquared() < 1e-14f) {
            return;
        }
        if (dot(n, outward) < 0) {
            std::swap(b, c);
        }
        tris_.push_back({a, b, c});
    }
    template <class Emit> void emit(const Place& at, Emit&& face) const {
        Placement p(at);
        for (const auto& t : tris_) {
            // A mirroring placement reverses the winding, so swapping two corners keeps the face
            // pointing outward.
            if (p.mirrors) {
                face(p.point(t[0]), p.point(t[2]), p.point(t[1]));
            } else {
                face(p.point(t[0]), p.point(t[1]), p.point(t[2]));
            }
        }
    }

private:
    std::vector<std::array<Vec3, 3>> tris_;
};

// The angle starts at +z and turns towards +x: with 4 segments, i = 1 is (radius, y, 0). Passing i
// = segments closes the ring at the point of i = 0, up to rounding.
Vec3 ringPoint(float radius, float y, int i, int segments) {
    float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// Positive for a counter-clockwise outline: the unit square from (0,0) through (1,0) gives +1, and
// -1 when reversed.
float signedArea(const std::vector<Vec2>& poly) {
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of o, a, b: positive when the path turns left at a.
float cross2(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon into index triples.
std::vector<std::array<int, 3>> triangulate(const std::vector<Vec2>& poly) {
    std::vector<std::array<int, 3>> out;
    std::vector<int> idx(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) {
        idx[i] = static_cast<int>(i);
    }
    size_t guard = 0;
    // Each pass removes one corner or leaves the loop, and each pass searches again from the first
    // remaining corner. The indices in idx refer to poly throughout, so erasing from idx does not
    // disturb triples already written.
    while (idx.size() > 3 && guard < poly.size() * poly.size()) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            // Adding the size before subtracting keeps the unsigned index from wrapping below zero
            // at i = 0.
            int ip = idx[(i + idx.size() - 1) % idx.size()];
            int ic = idx[i];
            int in = idx[(i + 1) % idx.size()];
            Vec2 a = poly[ip], b = poly[ic], c = poly[in];
            if (cross2(a, b, c) <= 0) {
                continue; // reflex or straight corner
            }
            bool empty = true;
            for (int k : idx) {
                if (k != ip && k != ic && k != in && insideTriangle(poly[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) {
                continue;
            }
            out.push_back({ip, ic, in});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            break; // not simple; fall back to a fan for what is left
        }
    }
    // After normal clipping three corners remain and this writes the last triangle, so n corners
    // give n - 2 triangles: a hexagon gives three ears and this one.
    for (size_t i = 1; i + 1 < idx.size(); ++i) {
        out.push_back({idx[0], idx[i], idx[i + 1]});
    }
    return out;
}

} // namespace

// The normal comes from corners that are already placed, so it needs no correction for scale.
// Vertices are not shared between faces, which keeps the edges hard.
void MeshBuilder::face(Vec3 a, Vec3 b, Vec3 c, Color color) {
    Vec3 n = faceNormal(a, b, c).normalized();
    vertices_.push_back({a, n, color});
    vertices_.push_back({b, n, color});
    vertices_.push_back({c, n, color});
}

MeshBuilder& MeshBuilder::box(Vec3 size, Color color, Place at) {
    Vec3 h = size * 0.5f;
    ShapeFaces faces;
    // Each face: its outward axis and two in-plane axes.
    const std::array<std::array<Vec3, 3>, 6> sides = {{
        {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}},
        {Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}},
        {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
        {Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
    }};
    for (const auto& s : sides) {
        // For size (2, 4, 6) the +x side has c = (1, 0, 0), u = (0, 2, 0) and v = (0, 0, 3), so p0
        // is (1, -2, -3). p0 to p3 go round the rim, and both triangles share the diagonal p0-p2.
        Vec3 c = scale(s[0], h);
        Vec3 u = scale(s[1], h);
        Vec3 v = scale(s[2], h);
        Vec3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
        faces.add(p0, p1, p2, s[0]);
        faces.add(p0, p2, p3, s[0]);
    }
    faces.emit(at, [&](Vec3 a, Vec3 b, Vec3 c) { face(a, b, c, color); });
    return *this;
}

// The profile runs from the axis out along the bottom, up the wall and back to the axis, so
// lathe() makes both caps as well as the side.
MeshBuilder& MeshBuilder::cylinder(float radius, float height, int segments, Color color, Place at) {
    return lathe({{0, -height * 0.5f}, {radius, -height * 0.5f}, {radius, height * 0.5f}, {0, height * 0.5f}},
                 segments, {color}, at);
}

MeshBuilder& MeshBuilder::cone(float radius, float height, int segments, Color color, Place at) {
    return lathe({{0, -height * 0.5f}, {radius, -height * 0.5f}, {0, height * 0.5f}}, segments, {color}, at);
}

MeshBuilder& MeshBuilder::sphere(float radius, int detail, Color color, Place at) {
    // Each level splits every triangle into four, starting from 20, so the cap of 3 means at most
    // 1280 triangles.
    detail = std::clamp(detail, 0, 3);
    // The golden ratio: with it, the twelve points below are the corners of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> pts = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : pts) {
        p = p.normalized();
    }
    std::vector<std::array<int, 3>> tris = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < detail; ++level) {
        std::map<std::pair<int, int>, int> mids;
        auto mid = [&](int a, int b) {
            // The ordered key makes both triangles along an edge find the same midpoint, whichever
            // way round they name it. The map lasts for one level, as the next level has new
            // edges.
            auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) {
                return it->second;
            }
            // Normalising pushes the midpoint out from the flat edge onto the unit sphere; the
            // radius is applied only at the end.
            pts.push_back(((pts[static_cast<size_t>(a)] + pts[static_cast<size_t>(b)]) * 0.5f).normalized());
            int id = static_cast<int>(pts.size()) - 1;
            mids.emplace(key, id);
            return id;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& tri : tris) {
            int ab = mid(tri[0], tri[1]), bc = mid(tri[1], tri[2]), ca = mid(tri[2], tri[0]);
            next.push_back({tri[0], ab, ca});
            next.push_back({tri[1], bc, ab});
            next.push_back({tri[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        tris = std::move(next);
    }
    ShapeFaces faces;
    for (const auto& tri : tris) {
        Vec3 a = pts[static_cast<size_t>(tri[0])] * radius;
        Vec3 b = pts[static_cast<size_t>(tri[1])] * radius;
        Vec3 c = pts[static_cast<size_t>(tri[2])] * radius;
        // The sphere is centred on the local origin, so the sum of the corners points outward.
        faces.add(a, b, c, a + b + c);
    }
    faces.emit(at, [&](Vec3 a, Vec3 b, Vec3 c) { face(a, b, c, color); });
    return *this;
}

// Turns a profile of (radius, height) points about the y axis. The profile must run bottom to top,
// or the faces point inward. Too short a profile or an empty colour list adds nothing.
MeshBuilder& MeshBuilder::lathe(const std::vector<Vec2>& profile, int segments,
                                const std::vector<Color>& colors, Place at) {
    if (profile.size() < 2 || colors.empty()) {
        return *this;
    }
    segments = std::max(segments, 3);
    // With one colour per profile point, a band takes the colour of its first point; with any
    // other count the first colour serves for all bands.
    auto ringColor = [&](size_t i) { return colors.size() == profile.size() ? colors[i] : colors[0]; };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        Vec2 lo = profile[i], hi = profile[i + 1];
        // Outward in the profile plane for a bottom-to-top profile: the tangent turned clockwise.
        float outR = hi.y - lo.y;
        // A wall from (1, 0) to (1, 2) gives outR 2 and outY 0, straight out; a bottom cap from
        // (0, 0) to (1, 0) gives 0 and -1, straight down.
        float outY = -(hi.x - lo.x);
        Color color = ringColor(i);
        for (int s = 0; s < segments; ++s) {
            // The direction is taken at the middle of the segment, where it matches the flat face
            // between the two ring points.
            float mid = 2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            Vec3 outward{outR * std::sin(mid), outY, outR * std::cos(mid)};
            Vec3 a = ringPoint(lo.x, lo.y, s, segments), b = ringPoint(lo.x, lo.y, s + 1, segments);
            Vec3 c = ringPoint(hi.x, hi.y, s + 1, segments), d = ringPoint(hi.x, hi.y, s, segments);
            ShapeFaces faces;
            // Where the lower point is on the axis, a and b coincide and this triangle is dropped;
            // where the upper one is, c and d coincide and the next is dropped. Either way one
            // triangle closes the tip.
            faces.add(a, b, c, outward);
            faces.add(a, c, d, outward);
            faces.emit(at, [&](Vec3 x, Vec3 y, Vec3 z) { face(x, y, z, color); });
        }
    }
    return *this;
}

// The outline lies in the xy plane and may be concave; the solid reaches half the depth to each
// side of z = 0. Fewer than three points add nothing.
MeshBuilder& MeshBuilder::extrude(const std::vector<Vec2>& outline, float depth, Color color, Place at) {
    if (outline.size() < 3) {
        return *this;
    }
    std::vector<Vec2> poly = outline;
    // Both triangulate() and the outward rule for the walls rely on a counter-clockwise outline,
    // so a clockwise one is reversed first.
    if (signedArea(poly) < 0) {
        std::reverse(poly.begin(), poly.end());
    }
    float hz = depth * 0.5f;
    ShapeFaces faces;
    for (const auto& tri : triangulate(poly)) {
        Vec2 a = poly[static_cast<size_t>(tri[0])], b = poly[static_cast<size_t>(tri[1])],
             c = poly[static_cast<size_t>(tri[2])];
        // One triangulation serves both caps; the outward vectors give the back and front copies
        // opposite windings.
        faces.add({a.x, a.y, -hz}, {b.x, b.y, -hz}, {c.x, c.y, -hz}, {0, 0, -1});
        faces.add({a.x, a.y, hz}, {b.x, b.y, hz}, {c.x, c.y, hz}, {0, 0, 1});
    }
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // Counter-clockwise outline: the outward side of edge a->b is the edge turned clockwise.
        Vec3 outward{b.y - a.y, -(b.x - a.x), 0};
        // A bottom edge from (0, 0) to (1, 0) has outward (0, -1, 0), away from the interior above
        // it. Each edge makes one wall of two triangles.
        Vec3 p0{a.x, a.y, -hz}, p1{b.x, b.y, -hz}, p2{b.x, b.y, hz}, p3{a.x, a.y, hz};
        faces.add(p0, p1, p2, outward);
        faces.add(p0, p2, p3, outward);
    }
    faces.emit(at, [&](Vec3 a, Vec3 b, Vec3 c) { face(a, b, c, color); });
    return *this;
}

// The winding of a, b, c decides which way the face looks. The second side is a separate triangle
// with the winding reversed, so it gets the opposite normal and is lit for its own side.
MeshBuilder& MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Color color, bool twoSided) {
    face(a, b, c, color);
    if (twoSided) {
        face(a, c, b, color);
    }
    return *this;
}

// The corners must go round the rim in order, because the quad is split along a-c.
MeshBuilder& MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, bool twoSided) {
    triangle(a, b, c, color, twoSided);
    triangle(a, c, d, color, twoSided);
    return *this;
}

// Normals are carried over rather than recomputed, so smooth shading in the source survives. An
// indexed source is expanded to one vertex per corner, to match the rest of vertices_.
MeshBuilder& MeshBuilder::add(const Mesh& other, Place at) {
    Placement p(at);
    auto put = [&](const Vertex& v) {
        vertices_.push_back({p.point(v.position), p.normal(v.normal), v.color});
    };
    auto corner = [&](size_t i) -> const Vertex& {
        return other.indices.empty() ? other.vertices[i] : other.vertices[other.indices[i]];
    };
    size_t count = other.indices.empty() ? other.vertices.size() : other.indices.size();
    // Leftover corners that do not fill a triangle are ignored: a count of 8 gives two triangles.
    for (size_t i = 0; i + 2 < count; i += 3) {
        put(corner(i));
        put(corner(p.mirrors ? i + 2 : i + 1));
        put(corner(p.mirrors ? i + 1 : i + 2));
    }
    return *this;
}

// The builder keeps its vertices, so more shapes can be added and another mesh built afterwards.
Mesh MeshBuilder::buildMesh() const {
    Mesh mesh;
    mesh.vertices = vertices_;
    mesh.indices.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        mesh.indices[i] = static_cast<std::uint32_t>(i);
    }
    // The bounds and the key read the finished vertices and indices, so both come last.
    mesh.computeBounds();
    mesh.computeShapeKey();
    return mesh;
}

MeshRef MeshBuilder::build() const {
    return std::make_shared<const Mesh>(buildMesh());
}

} // namespace sw
