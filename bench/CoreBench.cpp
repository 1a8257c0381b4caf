// The runtime's own costs: a frame over many components, and copying and removing a template.
#include <benchmark/benchmark.h>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/Harness.h"

namespace sw {
namespace {

class Bob : public Component {
public:
    void onFrame() override {
        // A second of frame time lifts the object by only 0.001, but every frame still writes the
        // transform, so the figure includes that write.
        phase_ += time().deltaTime();
        transform().setLocalPosition({0, phase_ * 0.001f, 0});
    }

private:
    float phase_ = 0;
};

class Counter : public Component {
public:
    void onFrame() override { ++frames_; }
    int frames_ = 0;
};

// A component with no frame step: it must cost nothing per frame.
class Idle : public Component {};

void BM_FrameOfThousandObjects(benchmark::State& state) {
    test::Harness h{test::Harness::bare()};
    h.loadFixture([](Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            GameObject& o = s.createObject("Object");
            o.addComponent<Bob>();
            o.addComponent<Counter>();
            o.addComponent<Idle>();
        }
    });
    // Two untimed frames come first, so that work done only as the objects start out stays out of
    // the figure.
    h.step(2);
    for (auto _ : state) {
        h.runtime().frame(1.0 / 60.0);
    }
    // Seconds per object and frame.
    state.counters["per_object"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfThousandObjects)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroySixObjects(benchmark::State& state) {
    test::Harness h{test::Harness::bare()};
    h.loadFixture([](Scene&) {});
    // The template is built once, outside the timed loop: a root and five children are the six
    // objects in each copy.
    auto ship = makeTemplate("Ship", [](GameObject& root) {
        root.addComponent<Counter>();
        for (int i = 0; i < 5; ++i) {
            root.createChild("Part").addComponent<Idle>();
        }
    });
    for (auto _ : state) {
        GameObject& copy = h.scene().instantiate(ship, {1, 0, 2}, Quat::identity());
        // A round is timed as a whole: the copy, its removal and one frame of the otherwise empty
        // scene.
        destroy(copy);
        h.runtime().frame(1.0 / 60.0);
    }
    // The rate is 6 times the iterations over the time, and kInvert turns it over: a round of 12
    // microseconds reads as 2 per object.
    state.counters["per_object"] =
        benchmark::Counter(6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateAndDestroySixObjects)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sw
