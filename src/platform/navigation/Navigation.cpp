// The navigation mesh. The sea is flat and its obstacles are convex outlines, so the mesh is exact
// instead of rasterised: the walkable square shrunk by the agent radius, minus every obstacle outline
// grown by the radius. The shortest path between two points of it runs straight or bends only at
// corners of the grown outlines, so the bake joins every pair of corners that see each other (a
// visibility graph) and a search is A* over that graph plus the two end points. Paths end exactly on
// the goal.
#include "platform/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <string>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/navigation/NavInput.h"

namespace sw {

namespace {

// Corners stand this far off their outline, so that a leg along an edge does not count as crossing it.
constexpr float kClearance = 1e-3f;
// A sharp corner grows by at most this many radii (the mitre is cut there).
constexpr float kMitreLimit = 3.0f;

float length2(Point2 a) {
    return std::sqrt(a.x * a.x + a.z * a.z);
}
Point2 sub(Point2 a, Point2 b) {
    return {a.x - b.x, a.z - b.z};
}

// The convex outline (counter-clockwise) moved out by `r` along each edge's normal, corners mitred.
std::vector<Point2> grow(const std::vector<Point2>& poly, float r) {
    std::vector<Point2> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        Point2 prev = poly[(i + n - 1) % n], at = poly[i], next = poly[(i + 1) % n];
        Point2 e1 = sub(at, prev), e2 = sub(next, at);
        float l1 = std::max(length2(e1), 1e-6f), l2 = std::max(length2(e2), 1e-6f);
        // Counter-clockwise: the outward normal of an edge (dx, dz) is (dz, -dx).
        Point2 n1{e1.z / l1, -e1.x / l1}, n2{e2.z / l2, -e2.x / l2};
        Point2 bis{n1.x + n2.x, n1.z + n2.z};
        float bl = std::max(length2(bis), 1e-6f);
        float cosHalf = std::max((n1.x * bis.x + n1.z * bis.z) / bl, 1.0f / kMitreLimit);
        float d = r / cosHalf;
        out.push_back({at.x + bis.x / bl * d, at.z + bis.z / bl * d});
    }
    return out;
}

// Whether the segment a-b passes through the inside of the convex outline (more than touching it).
bool crosses(Point2 a, Point2 b, const std::vector<Point2>& poly) {
    float t0 = 0, t1 = 1;
    Point2 d = sub(b, a);
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        Point2 p = poly[i], q = poly[(i + 1) % n];
        // Inside means left of every counter-clockwise edge: cross(q - p, x - p) > 0.
        Point2 e = sub(q, p);
        float num = e.x * (a.z - p.z) - e.z * (a.x - p.x);
        float den = e.x * d.z - e.z * d.x;
        if (std::fabs(den) < 1e-9f) {
            if (num <= 0) {
                return false;
            }
            continue;
        }
        float t = -num / den;
        if (den > 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 >= t1) {
            return false;
        }
    }
    return (t1 - t0) * length2(d) > kClearance * 0.5f;
}

bool inside(Point2 p, const std::vector<Point2>& poly) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (cross2(poly[i], poly[(i + 1) % n], p) <= 0) {
            return false;
        }
    }
    return true;
}

Point2 closestOnSegment(Point2 p, Point2 a, Point2 b) {
    Point2 d = sub(b, a);
    float l = d.x * d.x + d.z * d.z;
    float t = l > 0 ? std::clamp(((p.x - a.x) * d.x + (p.z - a.z) * d.z) / l, 0.0f, 1.0f) : 0.0f;
    return {a.x + d.x * t, a.z + d.z * t};
}

} // namespace

struct Navigation::Impl {
    bool baked = false;
    float lo = 0, hi = 0;
    std::vector<std::vector<Point2>> walls;
    std::vector<Point2> corners;
    // Corner pairs that see each other, and which corners reach one another at all.
    std::vector<std::vector<int>> sees;
    // Polygons that reach one another share a group: water walled off by islands has its own.
    std::vector<int> group;

    bool free(Point2 p) const {
        if (p.x < lo || p.x > hi || p.z < lo || p.z > hi) {
            return false;
        }
        return std::none_of(walls.begin(), walls.end(), [&](const auto& w) { return inside(p, w); });
    }
    bool clear(Point2 a, Point2 b) const {
        return std::none_of(walls.begin(), walls.end(), [&](const auto& w) { return crosses(a, b, w); });
    }

    // The nearest free point: p itself, else the nearest point on an outline or the square's edge.
    Point2 nearest(Point2 p) const {
        if (free(p)) {
            return p;
        }
        Point2 clamped{std::clamp(p.x, lo, hi), std::clamp(p.z, lo, hi)};
        if (free(clamped)) {
            return clamped;
        }
        Point2 best = clamped;
        float bestD = std::numeric_limits<float>::max();
        for (const auto& w : walls) {
            for (std::size_t i = 0; i < w.size(); ++i) {
                Point2 c = closestOnSegment(p, w[i], w[(i + 1) % w.size()]);
                // A hair outside the outline, away from its inside.
                Point2 e = sub(w[(i + 1) % w.size()], w[i]);
                float l = std::max(length2(e), 1e-6f);
                c = {c.x + e.z / l * kClearance, c.z - e.x / l * kClearance};
                c = {std::clamp(c.x, lo, hi), std::clamp(c.z, lo, hi)};
                float d = length2(sub(c, p));
                if (d < bestD && free(c)) {
                    bestD = d;
                    best = c;
                }
            }
        }
        for (Point2 c : corners) {
            if (float d = length2(sub(c, p)); d < bestD) {
                bestD = d;
                best = c;
            }
        }
        return best;
    }

    // The group of the corners a free point sees; -1 when it sees none (then only what it sees straight
    // is reachable).
    int groupOf(Point2 p) const {
        for (std::size_t i = 0; i < corners.size(); ++i) {
            if (clear(p, corners[i])) {
                return group[i];
            }
        }
        return -1;
    }

    // The goal's nearest free point when it can be reached from `from`; else the nearest point that
    // can, on an outline, on the square's edge or at a corner.
    Point2 reachable(Point2 from, Point2 goal) const {
        Point2 g = nearest(goal);
        if (clear(from, g)) {
            return g;
        }
        int want = groupOf(from);
        if (want < 0 || groupOf(g) == want) {
            return g;
        }
        std::vector<Point2> candidates;
        for (const auto& w : walls) {
            for (std::size_t i = 0; i < w.size(); ++i) {
                Point2 a = w[i], b = w[(i + 1) % w.size()];
                Point2 c = closestOnSegment(goal, a, b);
                Point2 e = sub(b, a);
                float l = std::max(length2(e), 1e-6f);
                candidates.push_back({c.x + e.z / l * kClearance, c.z - e.x / l * kClearance});
            }
        }
        for (Point2 c : {Point2{lo, goal.z}, Point2{hi, goal.z}, Point2{goal.x, lo}, Point2{goal.x, hi}}) {
            candidates.push_back({std::clamp(c.x, lo, hi), std::clamp(c.z, lo, hi)});
        }
        Point2 best = from;
        float bestD = length2(sub(from, goal));
        for (std::size_t i = 0; i < corners.size(); ++i) {
            if (float d = length2(sub(corners[i], goal)); group[i] == want && d < bestD) {
                bestD = d;
                best = corners[i];
            }
        }
        for (Point2 c : candidates) {
            float d = length2(sub(c, goal));
            if (d < bestD && free(c) && (clear(from, c) || groupOf(c) == want)) {
                bestD = d;
                best = c;
            }
        }
        return best;
    }

    std::vector<Point2> search(Point2 s, Point2 g) const {
        if (clear(s, g)) {
            return {s, g};
        }
        const int n = static_cast<int>(corners.size());
        const int goal = n;
        std::vector<float> cost(static_cast<std::size_t>(n + 1), std::numeric_limits<float>::max());
        std::vector<int> from(static_cast<std::size_t>(n + 1), -1);
        std::vector<char> seesGoal(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            seesGoal[static_cast<std::size_t>(i)] = clear(corners[static_cast<std::size_t>(i)], g);
        }
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        auto at = [&](int i) { return i == goal ? g : corners[static_cast<std::size_t>(i)]; };
        auto relax = [&](int i, int via, float c) {
            if (c < cost[static_cast<std::size_t>(i)]) {
                cost[static_cast<std::size_t>(i)] = c;
                from[static_cast<std::size_t>(i)] = via;
                open.push({c + length2(sub(at(i), g)), i});
            }
        };
        for (int i = 0; i < n; ++i) {
            if (clear(s, corners[static_cast<std::size_t>(i)])) {
                relax(i, -1, length2(sub(corners[static_cast<std::size_t>(i)], s)));
            }
        }
        while (!open.empty()) {
            auto [f, i] = open.top();
            open.pop();
            if (i == goal) {
                break;
            }
            float c = cost[static_cast<std::size_t>(i)];
            if (f - length2(sub(at(i), g)) > c + 1e-4f) {
                continue;
            }
            for (int j : sees[static_cast<std::size_t>(i)]) {
                relax(j, i, c + length2(sub(corners[static_cast<std::size_t>(j)], at(i))));
            }
            if (seesGoal[static_cast<std::size_t>(i)]) {
                relax(goal, i, c + length2(sub(g, at(i))));
            }
        }
        if (from[static_cast<std::size_t>(goal)] < 0) {
            return {};
        }
        std::vector<Point2> path{g};
        for (int i = from[static_cast<std::size_t>(goal)]; i >= 0; i = from[static_cast<std::size_t>(i)]) {
            path.push_back(corners[static_cast<std::size_t>(i)]);
        }
        path.push_back(s);
        std::reverse(path.begin(), path.end());
        return path;
    }
};

Navigation::Navigation(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
}
// Defined here because unique_ptr needs the complete Impl to delete it.
Navigation::~Navigation() = default;

std::uint64_t Navigation::pathSearches() const {
    return searches_;
}

void Navigation::bakeFailed(const Scene& scene, const std::string& why) {
    failed_ = true;
    runtime_.log().error("navigation mesh of scene \"" + scene.name() + "\" failed to bake: " + why);
}

void Navigation::reportMissingMesh(std::string_view agentName) {
    if (reported_ || failed_) {
        return;
    }
    reported_ = true;
    runtime_.log().error("NavMeshAgent on \"" + std::string(agentName) +
                         "\": the scene has no navigation mesh; agents stand still");
}

void Navigation::bake(Scene& scene) {
    clear();
    NavInput input = gatherNavInput(scene);
    if (!input.surface) {
        return;
    }
    Impl& m = *impl_;
    const float r = std::max(input.surface->agentRadius(), 0.0f);
    m.lo = input.surface->minimum() + r;
    m.hi = input.surface->maximum() - r;
    if (!(m.hi > m.lo)) {
        bakeFailed(scene, "the surface square is empty");
        return;
    }
    for (const auto& outline : input.obstacles) {
        m.walls.push_back(grow(outline, r));
    }
    for (const auto& w : m.walls) {
        for (Point2 c : grow(w, kClearance)) {
            if (m.free(c)) {
                m.corners.push_back(c);
            }
        }
    }
    if (!m.free(m.nearest({(m.lo + m.hi) / 2, (m.lo + m.hi) / 2}))) {
        bakeFailed(scene, "the obstacles and their padding cover the whole square");
        return;
    }
    const std::size_t n = m.corners.size();
    m.sees.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (m.clear(m.corners[i], m.corners[j])) {
                m.sees[i].push_back(static_cast<int>(j));
                m.sees[j].push_back(static_cast<int>(i));
            }
        }
    }
    m.group.assign(n, -1);
    for (std::size_t seed = 0, next = 0; seed < n; ++seed) {
        if (m.group[seed] >= 0) {
            continue;
        }
        std::vector<int> stack{static_cast<int>(seed)};
        m.group[seed] = static_cast<int>(next);
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            for (int j : m.sees[static_cast<std::size_t>(i)]) {
                if (m.group[static_cast<std::size_t>(j)] < 0) {
                    m.group[static_cast<std::size_t>(j)] = static_cast<int>(next);
                    stack.push_back(j);
                }
            }
        }
        ++next;
    }
    m.baked = true;
}

bool Navigation::hasMesh() const {
    return impl_->baked;
}

std::vector<Vec3> Navigation::findPath(Vec3 start, Vec3 goal) {
    if (!hasMesh()) {
        return {};
    }
    ++searches_;
    Point2 s = impl_->nearest({start.x, start.z});
    Point2 g = impl_->reachable(s, {goal.x, goal.z});
    std::vector<Vec3> out;
    for (Point2 p : impl_->search(s, g)) {
        out.push_back({p.x, 0, p.z});
    }
    return out;
}

Vec3 Navigation::nearestPoint(Vec3 p) {
    if (!hasMesh()) {
        return p;
    }
    Point2 n = impl_->nearest({p.x, p.z});
    return {n.x, 0, n.z};
}

bool Navigation::lineOfSight(Vec3 from, Vec3 to, Vec3& end) {
    if (!hasMesh()) {
        return false;
    }
    Point2 a = impl_->nearest({from.x, from.z});
    Point2 b = impl_->reachable(a, {to.x, to.z});
    if (!impl_->clear(a, b)) {
        return false;
    }
    end = {b.x, 0, b.z};
    return true;
}

void Navigation::clear() {
    *impl_ = Impl{};
    failed_ = false;
    reported_ = false;
}

} // namespace sw
