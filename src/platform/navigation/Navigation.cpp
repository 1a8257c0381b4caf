// Placeholder navigation until the Recast/Detour mesh lands: agents head straight for their goal.
#include "platform/Navigation.h"

#include "platform/Runtime.h"

namespace sw {

struct Navigation::Impl {
    bool baked = false;
};

Navigation::Navigation(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {}
Navigation::~Navigation() = default;

void Navigation::bake(Scene& scene) {
    impl_->baked = false;
    for (const auto& o : scene.objects()) {
        if (o->getComponent<NavMeshSurface>()) {
            impl_->baked = true;
        }
    }
}

bool Navigation::hasMesh() const { return impl_->baked; }

std::vector<Vec3> Navigation::findPath(Vec3, Vec3 goal) {
    if (!impl_->baked) {
        return {};
    }
    return {goal};
}

Vec3 Navigation::nearestPoint(Vec3 p) { return p; }

void Navigation::clear() { impl_->baked = false; }

bool NavMeshAgent::setDestination(Vec3 point) {
    destination_ = point;
    corners_ = runtime().navigation().findPath(transform().position(), point);
    if (corners_.empty() && !reportedNoMesh_) {
        reportedNoMesh_ = true;
        log().error("NavMeshAgent on \"" + gameObject().name() + "\": no navigation mesh");
    }
    return !corners_.empty();
}

void NavMeshAgent::onFrame() {
    float dt = time().deltaTime();
    if (stopped_ || corners_.empty() || dt <= 0) {
        velocity_ = {};
        return;
    }
    Vec3 pos = transform().position();
    Vec3 target = corners_.front();
    Vec3 to = target - pos;
    to.y = 0;
    float step = desc_.speed * dt;
    if (to.length() <= step) {
        transform().setPosition({target.x, pos.y, target.z});
        corners_.erase(corners_.begin());
    } else {
        transform().setPosition(pos + to.normalized() * step);
        transform().setRotation(lookRotation(to));
    }
}

} // namespace sw
