#include "platform/render/RenderList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace sw {

namespace {

// Cells along each side of the sea grid at each detail.
constexpr int kFineCells = 96;
constexpr int kCoarseCells = 24;
// The fine grid's cells at its centre, against its average cell (they grow to 1.5x at the edges).
constexpr float kFineCentre = 0.5f;
// A view whose longer side is under this many pixels gets the coarse sea (the minimap).
constexpr int kCoarseSeaBelow = 512;
// A kept view's picture reaches this fraction of its longer side past each edge: room to slide while
// the camera moves (a ship crossing a sixteenth of the minimap takes seconds, a redraw a fifth of one).
constexpr int kKeptMarginFraction = 16;
// A mesh or particle that would cover less than this many pixels across is left out.
constexpr float kSmallestPixels = 1.0f;
// Blob shadows on the water lie just over the highest wave crest, so the sea never covers them.
constexpr float kShadowOverSea = 0.21f;
// ...and just over the ground they fall on.
constexpr float kShadowLift = 0.03f;
// Where a blob finds its ground and its slope: its centre and this far out along each half-axis.
constexpr float kShadowSample = 0.6f;
// A caster whose top stands less than this over the surface (a hull going down) casts a fainter blob,
// and none once under it.
constexpr float kShadowSinkFade = 0.25f;
// A blob stands for an upright caster: as one rolls over (a hull going down) its blob fades, from full
// while its up axis stays this near the vertical (the cosine of its tilt) to none at the second.
constexpr float kShadowUpright = 0.9f;
constexpr float kShadowTipped = 0.3f;
// The ground's grid: about this many metres between points, and at most this many points a side.
constexpr float kGroundCell = 0.2f;
constexpr int kGroundPoints = 64;
// Slower than this a hull leaves no wake (metres per second).
constexpr float kWakeSpeed = 0.3f;
// How far over the water from the camera the sun's shadow map reaches (beyond it the fog takes over).
constexpr float kShadowReach = 45.0f;
// The map's span grows in steps of this many metres, so that it changes only when the camera climbs
// or tilts noticeably, not with every ease of the follow camera.
constexpr float kShadowSpanStep = 2.0f;
// From the lowest receiver (a wave's trough) to the tallest caster (a palm on a hill, a mast).
constexpr float kShadowFloor = -1.0f;
constexpr float kShadowTop = 12.0f;

// The six planes of a view-projection, each (normal, distance) with the inside positive.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = i % 2 == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c) {
                planes[i][c] = m.at(3, c) + sign * m.at(axis, c);
            }
            float len = std::sqrt(planes[i][0] * planes[i][0] + planes[i][1] * planes[i][1] +
                                  planes[i][2] * planes[i][2]);
            for (float& v : planes[i]) {
                v /= std::max(len, 1e-12f);
            }
        }
    }
    bool sees(Vec3 c, float radius) const {
        for (const auto& p : planes) {
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) {
                return false;
            }
        }
        return true;
    }
    // False when the box from `lo` to `hi` lies wholly outside one of the planes.
    bool sees(Vec3 lo, Vec3 hi) const {
        for (const auto& p : planes) {
            // The corner furthest inside.
            Vec3 c{p[0] >= 0 ? hi.x : lo.x, p[1] >= 0 ? hi.y : lo.y, p[2] >= 0 ? hi.z : lo.z};
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < 0) {
                return false;
            }
        }
        return true;
    }
};

// Pixels per metre at `distance` from the camera (a top view: everywhere the same).
struct PixelScale {
    bool ortho = false;
    float perMetre = 1;
    float at(float distance) const { return ortho ? perMetre : perMetre / std::max(distance, 1e-3f); }
};

bool mirrors(const Mat4& m) {
    float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    return det < 0;
}

float largestScale(const Mat4& m) {
    float s = 0;
    for (int c = 0; c < 3; ++c) {
        s = std::max(s, Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.length());
    }
    return s;
}

// What the scene holds for drawing, gathered in one walk over its objects.
struct Gathered {
    std::vector<const Camera*> cameras;
    std::vector<const MeshRenderer*> meshes;
    // Meshes that are ground for the blobs.
    std::vector<const MeshRenderer*> grounds;
    // Meshes whose footprint asks for a wake or surf (whether or not a camera sees them).
    std::vector<WakeDraw> wakes;
    std::vector<ShoreDraw> shores;
    std::vector<const ParticleSystem*> particles;
    const Environment* environment = nullptr;
};

// How fast the object of `o` moves over the water: its own or its nearest ancestor's agent, or how
// far its body really went (not the velocity asked of it: a hull driven against a shore stands still).
Vec3 velocityOf(const GameObject& o) {
    for (const GameObject* a = &o; a; a = a->parent()) {
        if (auto* agent = a->getComponent<NavMeshAgent>()) {
            return agent->velocity();
        }
        if (auto* body = a->getComponent<Rigidbody>(); body && !body->isKinematic()) {
            return body->travel();
        }
    }
    return {};
}

Vec2 flat(Vec3 v) {
    return {v.x, v.z};
}

Vec3 column(const Mat4& m, int c) {
    return {m.at(0, c), m.at(1, c), m.at(2, c)};
}

void extentOf(const Mesh& mesh, Vec3& lo, Vec3& hi);

void addFootprint(const MeshRenderer& r, Gathered& g) {
    const Footprint& f = r.footprint();
    Mat4 model = r.transform().localToWorld();
    Vec3 lo, hi;
    extentOf(*r.mesh(), lo, hi);
    Vec3 centre = model.transformPoint((lo + hi) * 0.5f);
    if (f.wake) {
        Vec3 velocity = velocityOf(r.gameObject());
        Vec2 v = flat(velocity);
        float speed = v.length();
        if (speed > kWakeSpeed) {
            Vec2 heading = v * (1 / speed);
            float halfLength = column(model, 2).length() * (hi.z - lo.z) * 0.5f;
            float beam = column(model, 0).length() * (hi.x - lo.x);
            g.wakes.push_back({flat(centre) + heading * halfLength, heading, speed, beam, 2 * halfLength});
        }
    }
    if (f.shore > 0) {
        // The two axes of the mesh's frame that lie flattest on the water span the beach.
        Vec2 axes[3] = {flat(column(model, 0)), flat(column(model, 1)), flat(column(model, 2))};
        std::sort(std::begin(axes), std::end(axes), [](Vec2 a, Vec2 b) { return a.length() > b.length(); });
        Vec2 a = axes[0] * f.shore, b = axes[1] * f.shore;
        float det = a.x * b.y - b.x * a.y;
        if (std::fabs(det) > 1e-6f) {
            g.shores.push_back({flat(model.transformPoint({})), Vec2{b.y, -b.x} * (1 / det),
                                Vec2{-a.y, a.x} * (1 / det)});
        }
    }
}

void gather(const Scene& scene, Gathered& g) {
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) {
            continue;
        }
        for (const auto& c : o->components()) {
            const Component* p = c.get();
            if (auto* r = dynamic_cast<const MeshRenderer*>(p)) {
                if (r->enabled() && r->mesh() && !r->mesh()->vertices.empty()) {
                    g.meshes.push_back(r);
                    if (r->footprint().wake || r->footprint().shore > 0) {
                        addFootprint(*r, g);
                    }
                    if (r->footprint().ground) {
                        g.grounds.push_back(r);
                    }
                }
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(p)) {
                if (!ps->particles().empty()) {
                    g.particles.push_back(ps);
                }
            } else if (auto* cam = dynamic_cast<const Camera*>(p)) {
                if (cam->enabled()) {
                    g.cameras.push_back(cam);
                }
            } else if (auto* e = dynamic_cast<const Environment*>(p); e && !g.environment) {
                g.environment = e;
            }
        }
    }
    std::stable_sort(g.cameras.begin(), g.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->desc().depth < b->desc().depth; });
}

Lighting lightingOf(const Environment& e) {
    return {e.sunDirection.normalized(), e.sunColor, e.skyAmbient, e.skyTop,  e.horizon,
            e.fogColor,                  e.seaDeep,  e.seaShallow, e.fogStart, std::max(e.fogEnd, e.fogStart + 0.01f)};
}

// The box around a mesh in its own frame.
void extentOf(const Mesh& mesh, Vec3& lo, Vec3& hi) {
    lo = mesh.boundsMin;
    hi = mesh.boundsMax;
    if (lo.x == 0 && lo.y == 0 && lo.z == 0 && hi.x == 0 && hi.y == 0 && hi.z == 0) {
        lo = hi = mesh.vertices.front().position;
        for (const Vertex& v : mesh.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
    }
}

// A bounding sphere of a mesh in its own frame.
void boundsOf(const Mesh& mesh, Vec3& centre, float& radius) {
    Vec3 lo, hi;
    extentOf(mesh, lo, hi);
    centre = (lo + hi) * 0.5f;
    radius = (hi - lo).length() * 0.5f;
}

// The ground's grids that are in use this frame, with their reach on the water.
struct Ground {
    const GroundGrid* grid;
    Vec2 lo, hi;
};

// The surface at a point on the water: the highest ground there, or the water itself (height 0).
float surfaceAt(const std::vector<Ground>& grounds, Vec2 p) {
    float h = 0;
    for (const Ground& g : grounds) {
        if (p.x >= g.lo.x && p.y >= g.lo.y && p.x <= g.hi.x && p.y <= g.hi.y) {
            h = std::max(h, g.grid->heightAt(p));
        }
    }
    return h;
}

// Where a blob lies over a point: just over the crests on the water, just over the ground on land.
float blobLevelAt(const std::vector<Ground>& grounds, Vec2 p) {
    float h = surfaceAt(grounds, p);
    return std::max(kShadowOverSea, h + kShadowLift);
}

// The blob under a mesh: its footprint's box flattened onto the surface under it (the water, or the
// ground of an island, tilted with its slope), pushed a little away from the sun; fainter as the mesh
// goes under the surface, and none once it is under. False: no blob.
bool shadowOf(const MeshRenderer& r, const Mat4& model, Vec3 sunDirection, const std::vector<Ground>& grounds,
              ShadowDraw& d) {
    const Footprint& f = r.footprint();
    Vec3 lo, hi;
    Quat turn = Quat::identity();
    if (f.blobSize.x > 0) {
        lo = f.blobCentre - f.blobSize * 0.5f;
        hi = f.blobCentre + f.blobSize * 0.5f;
        turn = Quat::euler(0, f.blobYaw, 0);
    } else {
        extentOf(*r.mesh(), lo, hi);
    }
    Vec3 mid = turn * ((lo + hi) * 0.5f);
    Vec3 centre = model.transformPoint(mid);
    auto along = [&](Vec3 axis) { return model.transformPoint(mid + turn * axis) - centre; };
    Vec3 right = along(Vec3::right()), up = along(Vec3::up()), forward = along(Vec3::forward());
    // How far the box reaches above and below its centre, however the mesh is tipped.
    Vec3 half = (hi - lo) * 0.5f;
    float reach = std::fabs(right.y) * half.x + std::fabs(up.y) * half.y + std::fabs(forward.y) * half.z;
    float base = centre.y - reach, top = centre.y + reach;
    Vec2 away = flat(sunDirection) * (1 / std::max(-sunDirection.y, 0.25f));
    Vec2 at = flat(centre) + away * (reach * 0.9f);
    float above = top - surfaceAt(grounds, at);
    if (above <= 0) {
        return false;
    }
    d.axisA = flat(right) * ((hi.x - lo.x) * (f.boxy ? 0.6f : 0.85f));
    d.axisB = flat(forward) * ((hi.z - lo.z) * (f.boxy ? 0.6f : 0.8f));
    d.boxy = f.boxy;
    float upright = std::fabs(up.y) / std::max(up.length(), 1e-6f);
    float standing = std::clamp((upright - kShadowTipped) / (kShadowUpright - kShadowTipped), 0.0f, 1.0f);
    float strength = f.blobStrength > 0 ? f.blobStrength : f.boxy ? 0.4f : 0.55f;
    d.strength =
        strength * std::min(above / kShadowSinkFade, 1.0f) * standing * standing * (3 - 2 * standing);
    if (d.strength <= 0) {
        return false;
    }

    // The surface's slope across the blob, from its heights out along both half-axes, and the plane set
    // so that no part of the blob sinks under the samples (nor under the mesh's own base, when that
    // stands on something that is not marked as ground).
    Vec2 a = d.axisA * kShadowSample, b = d.axisB * kShadowSample;
    float riseA = (blobLevelAt(grounds, at + a) - blobLevelAt(grounds, at - a)) * 0.5f;
    float riseB = (blobLevelAt(grounds, at + b) - blobLevelAt(grounds, at - b)) * 0.5f;
    float det = a.x * b.y - a.y * b.x;
    d.slope = std::fabs(det) > 1e-6f
                  ? Vec2{(riseA * b.y - riseB * a.y) / det, (a.x * riseB - b.x * riseA) / det}
                  : Vec2{};
    float level = base + kShadowLift;
    for (Vec2 o : {Vec2{}, a, a * -1, b, b * -1}) {
        level = std::max(level, blobLevelAt(grounds, at + o) - (d.slope.x * o.x + d.slope.y * o.y));
    }
    d.centre = {at.x, level, at.y};
    return true;
}

// Opaque meshes draw in any order under the depth test: those drawn alike go together.
void batch(std::vector<MeshDraw>& draws, std::vector<MeshBatch>& batches) {
    std::stable_sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return std::tuple(shapeOf(*a.mesh), a.unlit, a.mirrors) <
               std::tuple(shapeOf(*b.mesh), b.unlit, b.mirrors);
    });
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const MeshDraw& d = draws[i];
        if (!batches.empty()) {
            const MeshDraw& head = draws[batches.back().first];
            if (shapeOf(*head.mesh) == shapeOf(*d.mesh) && head.unlit == d.unlit &&
                head.mirrors == d.mirrors) {
                ++batches.back().count;
                continue;
            }
        }
        batches.push_back({i, 1});
    }
}

// `clearance` > 0: a mesh wholly within it of the camera is left out, and one that reaches into it casts
// no blob (it is cut away at the lens, and its blob would lie round the camera, seen edge on).
void addMeshes(const Gathered& g, unsigned cullMask, const Frustum& frustum, const PixelScale& pixels,
               bool blobs, Vec3 sunDirection, const std::vector<Ground>& grounds, float clearance,
               CameraView& v) {
    for (const MeshRenderer* r : g.meshes) {
        if ((r->layerMask() & cullMask) == 0) {
            continue;
        }
        Mat4 model = r->transform().localToWorld();
        Vec3 centre;
        float radius = 0;
        boundsOf(*r->mesh(), centre, radius);
        Vec3 worldCentre = model.transformPoint(centre);
        float worldRadius = radius * largestScale(model);
        float dist = distance(worldCentre, v.position);
        float across = 2 * worldRadius * pixels.at(dist);
        bool withinClearance = clearance > 0 && dist + worldRadius < clearance;
        if (!frustum.sees(worldCentre, worldRadius) || across < kSmallestPixels || withinClearance) {
            ++v.culled;
            continue;
        }
        bool reachesClearance = clearance > 0 && dist - worldRadius < clearance;
        if (ShadowDraw blob; blobs && r->footprint().shadow && !reachesClearance &&
                             shadowOf(*r, model, sunDirection, grounds, blob)) {
            v.shadows.push_back(blob);
        }
        bool distant = r->distantMesh() && across < r->distantBelow();
        MeshDraw d{distant ? r->distantMesh() : r->mesh(), model, r->material().color, r->material().unlit,
                   mirrors(model), distance(r->transform().position(), v.position)};
        (d.color.a < 0.999f ? v.translucent : v.opaque).push_back(std::move(d));
    }
    batch(v.opaque, v.batches);
    std::stable_sort(v.translucent.begin(), v.translucent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
}

// The ground a perspective view sees within kShadowReach of it, as a circle: the box round where its
// edges meet the water, measured in the view's own level frame, so that neither the circle's size nor
// its place relative to the camera changes as the camera turns.
void visibleGround(const CameraView& v, Vec2& centre, float& radius) {
    Vec3 forward = v.rotation * Vec3::forward(), right = v.rotation * Vec3::right(),
         up = v.rotation * Vec3::up();
    Vec2 ahead = flat(forward);
    if (ahead.length() < 1e-3f) {
        // Straight down: the top of the screen leads.
        ahead = flat(up);
    }
    ahead = ahead * (1 / std::max(ahead.length(), 1e-6f));
    Vec2 side{ahead.y, -ahead.x};
    Vec2 eye = flat(v.position);
    float height = std::max(v.position.y, 0.1f);
    Vec2 lo{0, 0}, hi{0, 0};
    for (int sy = -2; sy <= 2; ++sy) {
        for (int sx = -2; sx <= 2; ++sx) {
            if (std::abs(sx) != 2 && std::abs(sy) != 2) {
                continue;
            }
            Vec3 ray = forward + right * (v.tanX * static_cast<float>(sx) * 0.5f) +
                       up * (v.tanY * static_cast<float>(sy) * 0.5f);
            Vec2 across = flat(ray);
            float level = across.length();
            // Where the ray meets the water, or as far as the map reaches along it.
            float reach = ray.y < 0 ? std::min(height / -ray.y * level, kShadowReach) : kShadowReach;
            if (level < 1e-6f) {
                continue;
            }
            Vec2 d = across * (reach / level);
            Vec2 q{d.x * ahead.x + d.y * ahead.y, d.x * side.x + d.y * side.y};
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
    }
    Vec2 mid = (lo + hi) * 0.5f;
    centre = eye + ahead * mid.x + side * mid.y;
    radius = std::ceil((hi - lo).length() * 0.5f / kShadowSpanStep) * kShadowSpanStep;
}

// The sun's shadow map for a perspective view: fitted over the ground it sees, with every opaque lit
// mesh of its layers that can cast into that.
void addShadowMap(const Gathered& g, unsigned cullMask, Vec3 sunDirection, CameraView& v) {
    ShadowMapDraw& map = v.shadowMap;
    Vec2 centre;
    float radius = 0;
    visibleGround(v, centre, radius);
    map.size = kShadowMapSize;
    map.viewProj = sunView(sunDirection, centre, radius, kShadowTop, map.size, map.texel);
    const Frustum sun(map.viewProj);
    for (const MeshRenderer* r : g.meshes) {
        if ((r->layerMask() & cullMask) == 0 || r->material().unlit || r->material().color.a < 0.999f) {
            continue;
        }
        Mat4 model = r->transform().localToWorld();
        Vec3 middle;
        float size = 0;
        boundsOf(*r->mesh(), middle, size);
        size *= largestScale(model);
        // Smaller than a texel, it would only speckle.
        if (2 * size < map.texel || !sun.sees(model.transformPoint(middle), size)) {
            continue;
        }
        map.casters.push_back({r->mesh(), model, r->material().color, false, mirrors(model)});
    }
    batch(map.casters, map.batches);
    map.active = true;
}

// `fadeNear` > 0: particles nearer the camera than that fade out, so a gun's own smoke does not blind
// the view from its muzzle.
void addParticles(const Gathered& g, const PixelScale& pixels, float fadeNear, CameraView& v) {
    std::vector<std::pair<float, BillboardDraw>> sorted;
    for (const ParticleSystem* ps : g.particles) {
        const ParticleDesc& d = ps->desc();
        for (const Particle& p : ps->particles()) {
            float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            float size = d.startSize + (d.endSize - d.startSize) * t;
            float dist = distance(p.position, v.position);
            if (size * pixels.at(dist) < kSmallestPixels) {
                continue;
            }
            BillboardDraw b{p.position, size, lerp(d.startColor, d.endColor, t)};
            if (fadeNear > 0) {
                float k = std::clamp((dist - fadeNear * 0.4f) / (fadeNear * 0.6f), 0.0f, 1.0f);
                b.color.a *= k * k * (3 - 2 * k);
                if (b.color.a <= 0) {
                    continue;
                }
            }
            if (d.additive) {
                v.additive.push_back(b);
            } else {
                sorted.emplace_back(dist, b);
            }
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [dist, b] : sorted) {
        v.blended.push_back(b);
    }
}

// The wakes and beaches nearest the camera, as many as the sea shades.
void addFoam(const Gathered& g, CameraView& v) {
    Vec2 eye{v.position.x, v.position.z};
    v.sea.wakes = g.wakes;
    std::stable_sort(v.sea.wakes.begin(), v.sea.wakes.end(), [&](const WakeDraw& a, const WakeDraw& b) {
        return (a.bow - eye).length() < (b.bow - eye).length();
    });
    if (v.sea.wakes.size() > kMaxWakes) {
        v.sea.wakes.resize(kMaxWakes);
    }
    v.sea.shores = g.shores;
    std::stable_sort(v.sea.shores.begin(), v.sea.shores.end(), [&](const ShoreDraw& a, const ShoreDraw& b) {
        return (a.centre - eye).length() < (b.centre - eye).length();
    });
    if (v.sea.shores.size() > kMaxShores) {
        v.sea.shores.resize(kMaxShores);
    }
}

void placeSea(const CameraDesc& d, float farPlane, float aspect, const Environment& env, CameraView& v) {
    v.sea.visible = d.drawSea;
    if (!d.drawSea) {
        return;
    }
    v.sea.detail = std::max(v.rect.w, v.rect.h) < kCoarseSeaBelow ? SeaDetail::Coarse : SeaDetail::Fine;
    v.sea.glints = !v.ortho;
    // Waves only as far as anyone can see them: to the far plane or into the fog, or just past the
    // edges of a top view.
    float size = std::max(env.seaSize, 1.0f);
    if (v.ortho) {
        size = std::min(size, std::max(d.orthographicHalfHeight, 1e-3f) * 2.6f * std::max(aspect, 1.0f));
    } else {
        size = std::min(size, farPlane * 2.2f);
        if (v.fog) {
            size = std::min(size, std::max(env.fogEnd, 1.0f) * 2.3f);
        }
    }
    // The grid follows the camera in whole cells, so the waves stay put in the world.
    float cell = size * seaFinestCell(v.sea.detail);
    v.sea.size = size;
    v.sea.origin = {std::round(v.position.x / cell) * cell, std::round(v.position.z / cell) * cell};
}

} // namespace

std::uint64_t shapeOf(const Mesh& mesh) {
    return mesh.shapeKey ? mesh.shapeKey : reinterpret_cast<std::uintptr_t>(&mesh);
}

PixelRect viewportPixels(float x, float y, float w, float h, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto px = [](float f, int size) {
        return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * size));
    };
    int x0 = px(x, width), x1 = px(x + w, width);
    int top = px(y, height), bottom = px(y + h, height);
    PixelRect r;
    r.x = std::min(x0, width - 1);
    r.w = std::max(1, x1 - r.x);
    r.h = std::max(1, bottom - top);
    r.y = std::max(0, height - top - r.h);
    return r;
}

int seaCells(SeaDetail detail) {
    return detail == SeaDetail::Fine ? kFineCells : kCoarseCells;
}

float seaFinestCell(SeaDetail detail) {
    return detail == SeaDetail::Fine ? kFineCentre / kFineCells : 1.0f / kCoarseCells;
}

float seaWarp(SeaDetail detail, float g) {
    if (detail == SeaDetail::Coarse) {
        return g;
    }
    // Slope kFineCentre at the centre, rising linearly to 2 - kFineCentre at the edges; 0.5 stays 0.5.
    return g * (kFineCentre + 2 * (1 - kFineCentre) * std::fabs(g));
}

void buildSeaMesh(SeaDetail detail, SeaMesh& out) {
    const int cells = seaCells(detail);
    const int row = cells + 1;
    out.vertices.clear();
    out.indices.clear();
    out.blockStart.clear();
    if (2 * row * row > 0x10000) {
        return;
    }
    auto warped = [&](int i) {
        return seaWarp(detail, static_cast<float>(i) / static_cast<float>(cells) - 0.5f);
    };
    auto vertex = [&](int x, int z, int copy) {
        return static_cast<std::uint16_t>((z * row + x) * 2 + copy);
    };
    std::vector<float>& vertices = out.vertices;
    vertices.resize(static_cast<std::size_t>(2 * row * row * kSeaVertexFloats));
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            for (int copy = 0; copy < 2; ++copy) {
                float gx = warped(x), gz = warped(z);
                // A copy at the grid's edge ends no triangle; a facet a hair wide keeps its normal sound.
                float* v = &vertices[static_cast<std::size_t>(vertex(x, z, copy)) * kSeaVertexFloats];
                std::copy_n(std::data({gx, gz, gx + 1e-3f, gz, gx, gz + 1e-3f}), kSeaVertexFloats, v);
            }
        }
    }
    struct Corner {
        int x, z;
    };
    // A triangle drawn with `last` (its given copy) as its last corner.
    auto triangle = [&](Corner a, Corner b, Corner last, int copy) {
        const std::uint16_t lastVertex = vertex(last.x, last.z, copy);
        float* v = &vertices[static_cast<std::size_t>(lastVertex) * kSeaVertexFloats];
        std::copy_n(std::data({warped(a.x), warped(a.z), warped(b.x), warped(b.z)}), 4, v + 2);
        out.indices.insert(out.indices.end(), {vertex(a.x, a.z, 0), vertex(b.x, b.z, 0), lastVertex});
    };
    for (int bz = 0; bz < cells; bz += kSeaBlockCells) {
        for (int bx = 0; bx < cells; bx += kSeaBlockCells) {
            out.blockStart.push_back(out.indices.size());
            for (int z = bz; z < std::min(bz + kSeaBlockCells, cells); ++z) {
                for (int x = bx; x < std::min(bx + kSeaBlockCells, cells); ++x) {
                    const Corner c00{x, z}, c10{x + 1, z}, c01{x, z + 1}, c11{x + 1, z + 1};
                    // Alternate the diagonal so the facets do not all lean one way. A cell whose diagonal
                    // runs through its first corner ends both triangles there, one on each copy; the
                    // other cells end one on the first copy of their first corner and one on the second
                    // copy of the far corner, which no cell of the first kind ever takes.
                    if ((x + z) % 2 == 0) {
                        triangle(c01, c10, c00, 0);
                        triangle(c10, c01, c11, 1);
                    } else {
                        triangle(c11, c10, c00, 0);
                        triangle(c01, c11, c00, 1);
                    }
                }
            }
        }
    }
    out.blockStart.push_back(out.indices.size());
}

void seaBlocks(const SeaDraw& sea, const Mat4& viewProj, std::vector<std::uint8_t>& out) {
    const int cells = seaCells(sea.detail);
    const int blocks = (cells + kSeaBlockCells - 1) / kSeaBlockCells;
    out.assign(static_cast<std::size_t>(blocks * blocks), kSeaPlain);
    auto edge = [&](int cell) {
        return seaWarp(sea.detail, static_cast<float>(std::min(cell, cells)) / static_cast<float>(cells) - 0.5f);
    };
    auto bounds = [&](int bx, int bz) {
        return std::pair(sea.origin + Vec2{edge(bx * kSeaBlockCells), edge(bz * kSeaBlockCells)} * sea.size,
                         sea.origin + Vec2{edge((bx + 1) * kSeaBlockCells), edge((bz + 1) * kSeaBlockCells)} * sea.size);
    };
    // Each block from its lowest trough to its highest crest.
    constexpr float kSwell = 0.25f;
    const Frustum view(viewProj);
    for (int bz = 0; bz < blocks; ++bz) {
        for (int bx = 0; bx < blocks; ++bx) {
            auto [lo, hi] = bounds(bx, bz);
            if (!view.sees(Vec3{lo.x, -kSwell, lo.y}, Vec3{hi.x, kSwell, hi.y})) {
                out[static_cast<std::size_t>(bz * blocks + bx)] = kSeaHidden;
            }
        }
    }
    if (!sea.glints) {
        return;
    }
    // Shapes on the water that hold every foamy point: a circle round each beach, whose surf and
    // shallows reach 1.5 in the beach's frame; for each wake the four corners of the strip astern that
    // its foam keeps to (from a beam ahead of the bow to its reach astern, spreading with its arms, as
    // the sea's shader draws them).
    struct Circle {
        Vec2 centre;
        float radius;
    };
    std::vector<Circle> circles;
    for (std::size_t i = 0; i < sea.shores.size() && i < static_cast<std::size_t>(kMaxShores); ++i) {
        const ShoreDraw& d = sea.shores[i];
        // The world's longest vector that the map shrinks to 1.5: 1.5 over its smallest stretch.
        float xx = d.row0.x * d.row0.x + d.row1.x * d.row1.x, yy = d.row0.y * d.row0.y + d.row1.y * d.row1.y;
        float xy = d.row0.x * d.row0.y + d.row1.x * d.row1.y;
        float trace = xx + yy, det = xx * yy - xy * xy;
        float least = 0.5f * (trace - std::sqrt(std::max(trace * trace - 4 * det, 0.0f)));
        if (least <= 1e-12f) {
            continue;
        }
        circles.push_back({d.centre, 1.5f / std::sqrt(least)});
    }
    using Strip = std::array<Vec2, 4>;
    std::vector<Strip> strips;
    for (std::size_t i = 0; i < sea.wakes.size() && i < static_cast<std::size_t>(kMaxWakes); ++i) {
        const WakeDraw& w = sea.wakes[i];
        float reach = w.length + 3 + w.speed * 2;
        float bow = w.beam * 0.75f + 0.12f, stern = bow + reach * 0.325f;
        Vec2 ahead = w.heading * w.beam, astern = w.heading * -reach;
        Vec2 side{w.heading.y, -w.heading.x};
        strips.push_back({w.bow + ahead + side * bow, w.bow + astern + side * stern,
                          w.bow + astern - side * stern, w.bow + ahead - side * bow});
    }
    if (circles.empty() && strips.empty()) {
        return;
    }
    // A little more than a cell: the shader shades a whole triangle from its corners' beach and wake.
    float pad = sea.size * seaFinestCell(sea.detail) * 2;
    // Whether the box from lo to hi (grown by the pad) and a strip overlap: they do unless one of the
    // box's axes or of the strip's edges parts them.
    auto meets = [&](Vec2 lo, Vec2 hi, const Strip& strip) {
        lo = lo - Vec2{pad, pad};
        hi = hi + Vec2{pad, pad};
        const Vec2 box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        for (std::size_t e = 0; e < 6; ++e) {
            Vec2 axis = e < 2 ? (e == 0 ? Vec2{1, 0} : Vec2{0, 1}) : strip[(e - 1) % 4] - strip[e - 2];
            axis = Vec2{-axis.y, axis.x};
            float boxLo = 1e30f, boxHi = -1e30f, stripLo = 1e30f, stripHi = -1e30f;
            for (int k = 0; k < 4; ++k) {
                float b = box[k].x * axis.x + box[k].y * axis.y,
                      t = strip[k].x * axis.x + strip[k].y * axis.y;
                boxLo = std::min(boxLo, b);
                boxHi = std::max(boxHi, b);
                stripLo = std::min(stripLo, t);
                stripHi = std::max(stripHi, t);
            }
            if (boxHi < stripLo || stripHi < boxLo) {
                return false;
            }
        }
        return true;
    };
    for (int bz = 0; bz < blocks; ++bz) {
        for (int bx = 0; bx < blocks; ++bx) {
            std::uint8_t& block = out[static_cast<std::size_t>(bz * blocks + bx)];
            if (block == kSeaHidden) {
                continue;
            }
            auto [lo, hi] = bounds(bx, bz);
            for (const Circle& c : circles) {
                float dx = std::max({lo.x - c.centre.x, 0.0f, c.centre.x - hi.x});
                float dz = std::max({lo.y - c.centre.y, 0.0f, c.centre.y - hi.y});
                float r = c.radius + pad;
                if (dx * dx + dz * dz <= r * r) {
                    block = kSeaFoam;
                    break;
                }
            }
            for (std::size_t k = 0; block != kSeaFoam && k < strips.size(); ++k) {
                if (meets(lo, hi, strips[k])) {
                    block = kSeaFoam;
                }
            }
        }
    }
}

Mat4 sunView(Vec3 sunDirection, Vec2 centre, float radius, float top, int size, float& texel) {
    Vec3 f = sunDirection.normalized();
    if (f.y > -0.05f) {
        // A sun at or under the horizon: its light is taken as coming from just over it.
        f = Vec3{f.x, -0.05f, f.z}.normalized();
    }
    Vec3 r = cross(Vec3::up(), f);
    r = r.length() < 1e-4f ? Vec3::right() : r.normalized();
    Vec3 u = cross(f, r);
    // The half-extent along `a` of the upright cylinder of `radius` from kShadowFloor to `top`.
    const float halfHeight = (top - kShadowFloor) * 0.5f;
    auto half = [&](Vec3 a) {
        return radius * std::sqrt(a.x * a.x + a.z * a.z) + std::fabs(a.y) * halfHeight;
    };
    const float h = std::max(half(r), half(u));
    texel = 2 * h / static_cast<float>(std::max(size, 1));
    Vec3 middle{centre.x, kShadowFloor + halfHeight, centre.y};
    // On whole texels: a point of the world falls on the same spot of a texel wherever the camera is.
    float cx = std::round(dot(r, middle) / texel) * texel;
    float cy = std::round(dot(u, middle) / texel) * texel;
    float cz = dot(f, middle), hz = std::max(half(f), 1e-3f);
    Mat4 m;
    for (int c = 0; c < 3; ++c) {
        float rc[3] = {r.x, r.y, r.z}, uc[3] = {u.x, u.y, u.z}, fc[3] = {f.x, f.y, f.z};
        m.at(0, c) = rc[c] / h;
        m.at(1, c) = uc[c] / h;
        m.at(2, c) = fc[c] / hz;
    }
    m.at(0, 3) = -cx / h;
    m.at(1, 3) = -cy / h;
    m.at(2, 3) = -cz / hz;
    return m;
}

void rasterGround(MeshRef mesh, const Mat4& model, GroundGrid& grid) {
    grid.mesh = std::move(mesh);
    grid.model = model;
    const Mesh& m = *grid.mesh;
    std::vector<Vec3> world(m.vertices.size());
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (std::size_t i = 0; i < world.size(); ++i) {
        world[i] = model.transformPoint(m.vertices[i].position);
        lo = {std::min(lo.x, world[i].x), std::min(lo.y, world[i].z)};
        hi = {std::max(hi.x, world[i].x), std::max(hi.y, world[i].z)};
    }
    float span = world.empty() ? 0 : std::max(hi.x - lo.x, hi.y - lo.y);
    grid.points = std::clamp(static_cast<int>(std::ceil(span / kGroundCell)) + 1, 2, kGroundPoints);
    grid.cell = std::max(span / static_cast<float>(grid.points - 1), 1e-3f);
    grid.origin = world.empty() ? Vec2{} : lo;
    grid.heights.assign(static_cast<std::size_t>(grid.points * grid.points), kNoGround);
    std::size_t corners = m.indices.empty() ? world.size() : m.indices.size();
    auto corner = [&](std::size_t k) { return world[m.indices.empty() ? k : m.indices[k]]; };
    // Each triangle sets the points under it to its height there, where that is the highest yet.
    for (std::size_t k = 0; k + 2 < corners; k += 3) {
        Vec3 p = corner(k), q = corner(k + 1), r = corner(k + 2);
        float det = (q.x - p.x) * (r.z - p.z) - (r.x - p.x) * (q.z - p.z);
        if (std::fabs(det) < 1e-9f) {
            continue;
        }
        auto first = [&](float v, float o) {
            return std::max(0, static_cast<int>(std::ceil((v - o) / grid.cell - 1e-4f)));
        };
        auto last = [&](float v, float o) {
            return std::min(grid.points - 1, static_cast<int>(std::floor((v - o) / grid.cell + 1e-4f)));
        };
        int x0 = first(std::min({p.x, q.x, r.x}), grid.origin.x),
            x1 = last(std::max({p.x, q.x, r.x}), grid.origin.x);
        int z0 = first(std::min({p.z, q.z, r.z}), grid.origin.y),
            z1 = last(std::max({p.z, q.z, r.z}), grid.origin.y);
        for (int iz = z0; iz <= z1; ++iz) {
            for (int ix = x0; ix <= x1; ++ix) {
                float x = grid.origin.x + static_cast<float>(ix) * grid.cell;
                float z = grid.origin.y + static_cast<float>(iz) * grid.cell;
                float u = ((x - p.x) * (r.z - p.z) - (r.x - p.x) * (z - p.z)) / det;
                float w = ((q.x - p.x) * (z - p.z) - (x - p.x) * (q.z - p.z)) / det;
                const float e = -1e-4f;
                if (u < e || w < e || u + w > 1 - e) {
                    continue;
                }
                float& h = grid.heights[static_cast<std::size_t>(iz * grid.points + ix)];
                h = std::max(h, p.y + u * (q.y - p.y) + w * (r.y - p.y));
            }
        }
    }
}

float GroundGrid::heightAt(Vec2 p) const {
    if (points < 2) {
        return kNoGround;
    }
    float fx = (p.x - origin.x) / cell, fz = (p.y - origin.y) / cell;
    float last = static_cast<float>(points - 1);
    if (!(fx >= 0 && fz >= 0 && fx <= last && fz <= last)) {
        return kNoGround;
    }
    int ix = std::min(static_cast<int>(fx), points - 2), iz = std::min(static_cast<int>(fz), points - 2);
    float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    auto h = [&](int x, int z) { return heights[static_cast<std::size_t>(z * points + x)]; };
    float near = h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx;
    float far = h(ix, iz + 1) + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * tx;
    return near + (far - near) * tz;
}

namespace {

// The grids of this frame's ground meshes: those kept from the last build where mesh and placement are
// the same, new ones for the rest; the grids of ground that has gone or moved are dropped.
std::vector<Ground> groundsOf(const Gathered& g, std::vector<GroundGrid>& kept) {
    for (GroundGrid& grid : kept) {
        grid.used = false;
    }
    std::vector<std::size_t> live;
    for (const MeshRenderer* r : g.grounds) {
        Mat4 model = r->transform().localToWorld();
        auto same = [&](const GroundGrid& grid) {
            return grid.mesh == r->mesh() &&
                   std::equal(std::begin(grid.model.m), std::end(grid.model.m), model.m);
        };
        auto it = std::find_if(kept.begin(), kept.end(), same);
        if (it == kept.end()) {
            kept.emplace_back();
            rasterGround(r->mesh(), model, kept.back());
            it = kept.end() - 1;
        }
        it->used = true;
    }
    std::erase_if(kept, [](const GroundGrid& grid) { return !grid.used; });
    std::vector<Ground> grounds;
    grounds.reserve(kept.size());
    for (const GroundGrid& grid : kept) {
        float span = grid.cell * static_cast<float>(grid.points - 1);
        grounds.push_back({&grid, grid.origin, grid.origin + Vec2{span, span}});
    }
    return grounds;
}

} // namespace

std::size_t RenderList::meshDraws() const {
    std::size_t n = 0;
    for (const CameraView& v : cameras) {
        n += v.opaque.size() + v.translucent.size();
    }
    return n;
}

void buildRenderList(const Scene& scene, double seconds, const RenderTarget& target, RenderList& out) {
    static const Environment kDefaultEnvironment;
    Gathered g;
    gather(scene, g);
    const Environment& env = g.environment ? *g.environment : kDefaultEnvironment;
    out.light = lightingOf(env);
    out.seconds = seconds;
    const std::vector<Ground> grounds =
        target.shadows == ShadowKind::Blob ? groundsOf(g, out.grounds) : std::vector<Ground>{};
    out.cameras.resize(g.cameras.size());
    for (std::size_t i = 0; i < g.cameras.size(); ++i) {
        const Camera& cam = *g.cameras[i];
        const CameraDesc& d = cam.desc();
        CameraView& v = out.cameras[i];
        v.opaque.clear();
        v.batches.clear();
        v.translucent.clear();
        v.blended.clear();
        v.additive.clear();
        v.shadows.clear();
        v.shadowMap.active = false;
        v.shadowMap.casters.clear();
        v.shadowMap.batches.clear();
        v.sea.wakes.clear();
        v.sea.shores.clear();
        v.culled = 0;
        v.pictureOnly = false;
        v.camera = static_cast<std::uint64_t>(cam.handle().generation()) << 32 | cam.handle().index();
        v.rect = viewportPixels(d.viewport.x, d.viewport.y, d.viewport.w, d.viewport.h, target.width,
                                target.height);
        v.refreshRate = d.projection == Projection::Orthographic ? std::max(d.refreshRate, 0.0f) : 0;
        v.keptMargin = v.refreshRate > 0 ? std::max(v.rect.w, v.rect.h) / kKeptMarginFraction + 2 : 0;
        v.position = cam.transform().position();
        v.rotation = cam.transform().rotation();
        float aspect = static_cast<float>(v.rect.w) / static_cast<float>(v.rect.h);
        float nearPlane = std::max(d.nearPlane, 1e-3f);
        float farPlane = std::max(d.farPlane, nearPlane + 1e-2f);
        float fov = std::clamp(d.fieldOfView, 1.0f, 170.0f);
        float halfHeight = std::max(d.orthographicHalfHeight, 1e-3f);
        v.ortho = d.projection == Projection::Orthographic;
        Mat4 proj = v.ortho ? Mat4::orthographic(halfHeight, aspect, nearPlane, farPlane)
                            : Mat4::perspective(fov, aspect, nearPlane, farPlane);
        if (v.keptMargin > 0) {
            // The kept picture's wider view: the same scale, the viewport grown by the margin.
            float wide = static_cast<float>(v.rect.w + 2 * v.keptMargin) / static_cast<float>(v.rect.w);
            float tall = static_cast<float>(v.rect.h + 2 * v.keptMargin) / static_cast<float>(v.rect.h);
            Mat4 grow;
            grow.at(0, 0) = 1 / wide;
            grow.at(1, 1) = 1 / tall;
            proj = grow * proj;
        }
        v.viewProj = proj * Mat4::view(v.position, v.rotation);
        v.tanY = std::tan(fov * kDegToRad * 0.5f);
        v.tanX = v.tanY * aspect;
        v.fog = d.fog && !v.ortho;
        v.clearance = std::max(d.nearClearance, 0.0f);
        v.clear = d.clear;
        v.clearColor = d.clearColor;
        v.frameColor = d.frameColor;
        v.frameBorder = std::max(1, static_cast<int>(std::lround(3 * target.uiScale)));
        if (v.refreshRate > 0 && target.redrawsPicture && !target.redrawsPicture(v, seconds)) {
            // Its picture goes on as it stands: what it would show need not be gathered.
            v.pictureOnly = true;
            continue;
        }
        PixelScale pixels{v.ortho, v.ortho ? static_cast<float>(v.rect.h) / (2 * halfHeight)
                                           : static_cast<float>(v.rect.h) / (2 * v.tanY)};
        // Shadows belong to a view across the world, not to a chart-like top view.
        ShadowKind shadows = v.ortho ? ShadowKind::Off : target.shadows;
        addMeshes(g, d.cullMask, Frustum(v.viewProj), pixels, shadows == ShadowKind::Blob,
                  out.light.sunDirection, grounds, v.clearance, v);
        if (shadows == ShadowKind::Map) {
            addShadowMap(g, d.cullMask, out.light.sunDirection, v);
        }
        placeSea(d, farPlane, aspect, env, v);
        if (v.sea.visible && v.sea.glints) {
            addFoam(g, v);
        }
        if (v.refreshRate <= 0) {
            addParticles(g, pixels, d.particleFadeNear, v);
        }
    }
}

} // namespace sw
