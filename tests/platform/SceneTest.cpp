// The runtime contract: hook order, deferred destruction, scene loads, delayed calls and routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Effects.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Each recorder pushes "<name>.<hook>" onto a shared call list.
std::vector<std::string> gCalls;

class Recorder : public Component {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void onCreate() override { gCalls.push_back(name_ + ".create"); }
    void onStart() override { gCalls.push_back(name_ + ".start"); }
    void onFrame() override { gCalls.push_back(name_ + ".frame"); }
    void ping() { gCalls.push_back(name_ + ".ping"); }
    void pong() { gCalls.push_back(name_ + ".pong"); }
    // Listing a method here is what lets it be reached by its name as a string, as in
    // invoke("ping") or Button::bind. The match is exact: the tests below expect "Ping" to be
    // refused.
    SW_METHODS(Recorder, SW_METHOD(ping), SW_METHOD(pong))

private:
    std::string name_;
};

// Spawns a template copy from its creation hook, as the island placement does.
class Spawner : public Component {
public:
    explicit Spawner(TemplateRef t) : t_(std::move(t)) {}
    // The two pushes bracket the copy's own creation hook. "copy.create" must land between them,
    // which shows that instantiate runs the copy's hooks before it returns.
    void onCreate() override {
        gCalls.push_back("spawner.create");
        GameObject& copy = gameObject().scene().instantiate(t_, {1, 0, 2}, Quat::identity());
        gCalls.push_back("spawned " + copy.name());
    }

private:
    TemplateRef t_;
};

class SceneTest : public ::testing::Test {
protected:
    // The list is a global and outlives each test, while the fixture and its harness are built
    // anew, so calls left by an earlier test have to be dropped here.
    void SetUp() override { gCalls.clear(); }
    test::Harness h{test::Harness::bare()};
};

TEST_F(SceneTest, SceneLoadRunsEveryCreationHookBeforeAnyStartAndStartsBeforeFrames) {
    // The expected list below holds a single "copy.create", so building the template must not
    // itself run the recorder's hook; that entry comes from the placed copy.
    auto tmpl = makeTemplate("Island", [](GameObject& root) { root.addComponent<Recorder>("copy"); });
    h.loadFixture([tmpl](Scene& s) {
        s.createObject("A").addComponent<Recorder>("a");
        s.createObject("S").addComponent<Spawner>(tmpl);
        s.createObject("B").addComponent<Recorder>("b");
    });
    // No frame has run yet, so a start hook appearing in this list would mean that the load itself
    // had started components.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.create", "spawner.create", "copy.create", "spawned Island(Clone)",
                                                "b.create"}));
    gCalls.clear();
    // Two frames rather than one show that the start hooks run once: the second frame adds three
    // frame calls and no more starts.
    h.step(2);
    // Scene order is creation order: the copy came into being during the creation pass, after "b".
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.start", "b.start", "copy.start", "a.frame", "b.frame",
                                                "copy.frame", "a.frame", "b.frame", "copy.frame"}));
}

TEST_F(SceneTest, InstantiateNamesThePlacedCopyAndRunsItsCreationHooksDuringTheCopy) {
    h.loadFixture([](Scene& s) { s.createObject("Holder"); });
    GameObject& holder = h.object("Holder");
    // The holder is moved off the origin so that world and local positions differ. The copy is
    // placed at world x 12, and under a parent at x 10 that is local x 2.
    holder.transform().setPosition({10, 0, 0});
    auto tmpl = makeTemplate("Crate", [](GameObject& root) {
        root.createChild("Lid").setTag("Crates");
        root.addComponent<Recorder>("crate");
    });
    GameObject& copy = h.scene().instantiate(tmpl, {12, 1, 3}, Quat::euler(0, 90, 0), &holder);
    // Checked before any step, so the hook has to come from instantiate itself and not from a
    // later frame.
    EXPECT_EQ(gCalls, std::vector<std::string>{"crate.create"});
    EXPECT_EQ(copy.name(), "Crate(Clone)");
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_NEAR(copy.transform().position().x, 12, 1e-5);
    EXPECT_NEAR(copy.transform().localPosition().x, 2, 1e-5);
    EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(copy.transform().child(0).tag(), "Crates");
}

TEST_F(SceneTest, ObjectCreatedHiddenStartsInTheFirstFrameItIsShown) {
    h.loadFixture([](Scene& s) {
        // The panel is hidden inside the builder, after its child has its recorder. The creation
        // hook is still expected to run, but start and frame must wait until the panel is shown.
        GameObject& panel = s.createObject("Panel");
        panel.createChild("Label").addComponent<Recorder>("label");
        panel.setActive(false);
    });
    h.step(3);
    EXPECT_EQ(gCalls, std::vector<std::string>{"label.create"});
    h.object("Panel").setActive(true);
    // One step delivers both start and frame, so a component that has just been shown doesn't lose
    // its first frame.
    h.step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"label.create", "label.start", "label.frame"}));
    EXPECT_TRUE(h.object("Panel/Label").activeInHierarchy());
    // Hiding the parent leaves the label's own flag set. Only the combined state changes, which is
    // why activeSelf and activeInHierarchy must disagree here.
    h.object("Panel").setActive(false);
    EXPECT_TRUE(h.object("Panel/Label").activeSelf());
    EXPECT_FALSE(h.object("Panel/Label").activeInHierarchy());
}

TEST_F(SceneTest, DestructionTakesEffectAtTheEndOfTheFrameForTheWholeSubtree) {
    h.loadFixture([](Scene& s) {
        GameObject& ship = s.createObject("Ship");
        ship.createChild("Mast").addComponent<Recorder>("mast");
    });
    h.step();
    GameObject& ship = h.object("Ship");
    // These references watch the object, its child and the child's component separately, as
    // destroying the ship has to clear all three.
    Ref<GameObject> shipRef(ship);
    Ref<GameObject> mastRef(h.object("Ship/Mast"));
    Ref<Recorder> recorderRef(h.object("Ship/Mast").getComponent<Recorder>());

    // Destroyed from inside a frame: still present until that frame ends.
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawItAfter = false;
        void onFrame() override {
            // The reference turns false once its target is gone, so this test keeps later frames
            // from dereferencing a dead object.
            if (victim) {
                destroy(*victim);
                // The second call checks that destroying an object already due for destruction is
                // harmless. The reference is then read in the same frame and must still be set.
                destroy(*victim);
                sawItAfter = static_cast<bool>(victim);
            }
        }
    };
    auto& killer = h.scene().createObject("Killer").addComponent<Killer>();
    killer.victim = shipRef;
    h.step();
    EXPECT_TRUE(killer.sawItAfter);
    EXPECT_FALSE(shipRef);
    EXPECT_FALSE(mastRef);
    EXPECT_FALSE(recorderRef);
    // An emptied reference still remembers that it once had a target, which tells "the object
    // died" apart from "nothing was ever assigned".
    EXPECT_TRUE(shipRef.wasSet());
    EXPECT_EQ(h.scene().find("Ship"), nullptr);
}

TEST_F(SceneTest, SceneLoadReplacesTheSceneWholeAndItsPendingCallsAndRoutinesDie) {
    h.runtime().scenes().add("Other", [](Scene& s) { s.createObject("Fresh").addComponent<Recorder>("fresh"); });
    h.loadFixture([](Scene& s) { s.createObject("Old").addComponent<Recorder>("old"); });
    auto* old = h.object("Old").getComponent<Recorder>();
    Ref<Recorder> oldRef(old);
    // Both the call and the routine are due half a second from now, but the scene is replaced in
    // the next step, well before that.
    old->invoke("ping", 0.5f);
    old->startRoutine(Routine().wait(0.5f, [] { gCalls.push_back("routine"); }));
    h.runtime().scenes().load("Other");
    // A load is a request: the old scene stays active until the step that follows, so code running
    // after load still sees the scene it was called from.
    EXPECT_EQ(h.runtime().scenes().activeName(), "Fixture");
    h.step();
    EXPECT_EQ(h.runtime().scenes().activeName(), "Other");
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(h.scene().find("Old"), nullptr);
    // Clearing after the switch leaves room for calls made from here on. The two seconds that
    // follow run well past the half second at which the old call and routine were due.
    gCalls.clear();
    h.advance(2);
    for (const std::string& c : gCalls) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. "fresh.frame" gives 0, while "old.ping" or "routine" gives npos and fails.
        EXPECT_EQ(c.rfind("fresh.", 0), 0u) << c;
    }
}

TEST_F(SceneTest, UnknownSceneNameKeepsTheCurrentSceneAndLogsAnError) {
    h.loadFixture([](Scene& s) { s.createObject("Here"); });
    h.runtime().scenes().load("Nowhere");
    h.step();
    EXPECT_EQ(h.runtime().scenes().activeName(), "Fixture");
    EXPECT_TRUE(h.runtime().log().contains("Nowhere"));
}

TEST_F(SceneTest, DelayedCallsAndRoutinesWaitAtTimeScaleZeroAndRunInDueOrder) {
    h.loadFixture([](Scene& s) { s.createObject("R").addComponent<Recorder>("r"); });
    h.step();
    auto* r = h.object("R").getComponent<Recorder>();
    gCalls.clear();
    // The calls are queued out of order on purpose. Waits in a routine add up, so the due times
    // are ping 0.5, step1 0.75, pong 1.0 and step2 0.75 + 1.0 = 1.75 seconds.
    r->invoke("pong", 1.0f);
    r->invoke("ping", 0.5f);
    r->startRoutine(Routine()
                        .wait(0.75f, [] { gCalls.push_back("step1"); })
                        .wait(1.0f, [] { gCalls.push_back("step2"); }));
    h.runtime().time().setTimeScale(0);
    h.step(600);
    // Frame calls are filtered out so that what remains is the delayed work alone; with game time
    // frozen there must be none of it, however many frames pass.
    std::erase(gCalls, "r.frame");
    EXPECT_TRUE(gCalls.empty());
    h.runtime().time().setTimeScale(1);
    // Two seconds of game time cover the last due time, 1.75. The waits count from here, as the
    // frozen frames used up none of them.
    h.advance(2.0);
    std::erase(gCalls, "r.frame");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.ping", "step1", "r.pong", "step2"}));
}

TEST_F(SceneTest, TimeScaleSurvivesASceneLoad) {
    h.runtime().scenes().add("Other", [](Scene&) {});
    h.loadFixture([](Scene&) {});
    // The scale is set before the load and read after the step that performs it, so it has to live
    // with the runtime and not with the scene.
    h.runtime().time().setTimeScale(0);
    h.runtime().scenes().load("Other");
    h.step();
    EXPECT_EQ(h.runtime().time().timeScale(), 0);
}

TEST_F(SceneTest, UnknownMethodNamesFailLoudlyForInvokesAndButtons) {
    h.loadFixture([](Scene& s) { s.createObject("R").addComponent<Recorder>("r"); });
    auto* r = h.object("R").getComponent<Recorder>();
    // This differs from the registered name only in its capital letter. It has to be counted as an
    // error at the call, not a second later when it would have come due, and nothing may stay
    // queued.
    r->invoke("Ping", 1.0f);
    EXPECT_EQ(h.runtime().programmerErrors(), 1);
    EXPECT_TRUE(h.runtime().log().contains("Recorder has no method \"Ping\""));
    EXPECT_EQ(h.runtime().pendingCalls(), 0u);
    Button b;
    EXPECT_FALSE(b.bind(*r, "pingButton"));
    // The counter is cumulative: one error from the invoke above and one from the failed bind.
    EXPECT_EQ(h.runtime().programmerErrors(), 2);
    EXPECT_TRUE(b.bind(*r, "ping"));
    b.click();
    // The recorder's creation call is already in the list, so only the last entry is compared.
    EXPECT_EQ(gCalls.back(), "r.ping");
}

TEST_F(SceneTest, LookupsByTagPathAndComponentWalkTheHierarchy) {
    h.loadFixture([](Scene& s) {
        GameObject& enemy = s.createObject("Enemy0");
        enemy.setTag("EnemyBoat");
        enemy.addComponent<Recorder>("enemy");
        GameObject& hull = enemy.createChild("Hull");
        hull.createChild("Keel").addComponent<Recorder>("keel");
        // This object shares its tag with "Shown" and is created first, so a search that ignored
        // the active state would return it.
        GameObject& hidden = s.createObject("Hidden");
        hidden.setTag("Player");
        hidden.setActive(false);
        s.createObject("Shown").setTag("Player");
    });
    GameObject& keel = h.object("Enemy0/Hull/Keel");
    EXPECT_EQ(keel.path(), "Enemy0/Hull/Keel");
    // Both component searches begin with the object itself. Keel has a recorder and finds its own,
    // while Hull has none and so finds Enemy0 going up and Keel going down.
    EXPECT_EQ(&keel.getComponentInParent<Recorder>()->gameObject(), &keel);
    EXPECT_EQ(&h.object("Enemy0/Hull").getComponentInParent<Recorder>()->gameObject(), &h.object("Enemy0"));
    EXPECT_EQ(&h.object("Enemy0").getComponentInChildren<Recorder>()->gameObject(), &h.object("Enemy0"));
    EXPECT_EQ(&h.object("Enemy0/Hull").getComponentInChildren<Recorder>()->gameObject(), &keel);
    EXPECT_EQ(h.scene().findWithTag("Player"), &h.object("Shown"));
    EXPECT_EQ(h.scene().findWithTag("Land"), nullptr);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    h.loadFixture([](Scene& s) {
        GameObject& a = s.createObject("A");
        a.transform().setPosition({5, 0, 0});
        a.transform().setRotation(Quat::euler(0, 90, 0));
        a.transform().setLocalScale({2, 2, 2});
        s.createObject("B").transform().setPosition({5, 0, 4});
    });
    GameObject& a = h.object("A");
    GameObject& b = h.object("B");
    b.transform().setParent(&a);
    EXPECT_NEAR(b.transform().position().z, 4, 1e-5);
    EXPECT_NEAR(b.transform().position().x, 5, 1e-5);
    // Four units along +z in the world is two units along the parent's -x after a quarter turn.
    EXPECT_NEAR(b.transform().localPosition().x, -2, 1e-5);
    EXPECT_EQ(a.transform().childCount(), 1);
    EXPECT_EQ(&a.transform().child(0), &b);
    // With false the local numbers are kept instead of the world placement. Local x was -2 under
    // A, and with no parent that same -2 becomes the world x.
    b.transform().setParent(nullptr, false);
    EXPECT_NEAR(b.transform().position().x, -2, 1e-5);
    EXPECT_EQ(a.transform().childCount(), 0);
}

// Counts its frames and calls the base hook, as an override that chains up would.
class ChainsUp : public Component {
public:
    int frames = 0;
    void onFrame() override {
        ++frames;
        Component::onFrame();
    }
};
// Declares no hook of its own: it ticks through the class it derives from.
class InheritsFrame : public ChainsUp {};

TEST_F(SceneTest, ComponentsTickWhenTheirClassDeclaresOnFrameWhateverTheOverrideCalls) {
    // Whether a class ticks is settled from its type at compile time, so a component without a
    // frame hook, such as Button, can be told apart without calling it.
    static_assert(!ticksEveryFrame<Component> && !ticksEveryFrame<Button>);
    static_assert(ticksEveryFrame<ChainsUp> && ticksEveryFrame<InheritsFrame>);
    h.loadFixture([](Scene& s) {
        s.createObject("A").addComponent<ChainsUp>();
        s.createObject("B").addComponent<InheritsFrame>();
    });
    h.step(3);
    // Exactly three for three steps: calling the base hook neither stops the ticking nor adds a
    // frame, and the derived class below ticks just as often.
    EXPECT_EQ(h.object("A").getComponent<ChainsUp>()->frames, 3);
    EXPECT_EQ(h.object("B").getComponent<InheritsFrame>()->frames, 3);
}

TEST_F(SceneTest, CreatingOrReparentingDuringAWalkIsAProgrammerErrorAndDeferredChangesAreNot) {
    h.loadFixture([](Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // The canvas holds the one RectTransform in the scene, so the visit below runs the
        // callback once and each case makes its change a single time.
        canvas.addComponent<RectTransform>();
        s.createObject("Loose");
    });
    Scene& scene = h.scene();
    GameObject& loose = h.object("Loose");
    struct Case {
        const char* change;
        std::function<void()> act;
        int errors;
    };
    // The destroy case comes last because the setParent case still needs the loose object. It
    // expects no error, since destruction is put off and leaves the hierarchy as it is during the
    // walk.
    const Case cases[] = {
        {"createObject", [&] { scene.createObject("Spawned"); }, 1},
        {"setParent", [&] { loose.transform().setParent(&h.object("Canvas")); }, 1},
        {"destroy", [&] { destroy(loose); }, 0},
    };
    for (const Case& c : cases) {
        // The error counter isn't reset between cases, so each one is judged by the difference it
        // makes.
        int before = h.runtime().programmerErrors();
        h.runtime().ui().visit([&](GameObject&, RectTransform&) { c.act(); });
        EXPECT_EQ(h.runtime().programmerErrors() - before, c.errors) << c.change;
        // The lock must be released when the walk ends, even after a refused change, or the next
        // case and the changes at the end would be counted as errors too.
        EXPECT_FALSE(scene.locked());
    }
    // Outside a walk the same changes are fine.
    int before = h.runtime().programmerErrors();
    scene.createObject("Later").transform().setParent(&h.object("Canvas"));
    EXPECT_EQ(h.runtime().programmerErrors(), before);
}

TEST(ClockTest, FrameTimeIsClampedAndScaledByATableOfTicks) {
    struct Case {
        const char* name;
        std::vector<double> ticks;
        float scale;
        double gameTime;
        float lastDelta;
    };
    // In the hitch case the ticks 1/60, 0.5 and 1/60 count as 1/60 + 0.1 + 1/60, about 0.133
    // seconds instead of 0.533. The last column is the delta after the final tick alone, so there
    // it is back to 1/60.
    const Case cases[] = {
        {"30 Hz", std::vector<double>(30, 1.0 / 30), 1, 1.0, 1.0f / 30},
        {"60 Hz", std::vector<double>(60, 1.0 / 60), 1, 1.0, 1.0f / 60},
        {"144 Hz", std::vector<double>(144, 1.0 / 144), 1, 1.0, 1.0f / 144},
        {"half-second hitch counts as 0.1", {1.0 / 60, 0.5, 1.0 / 60}, 1, 0.1 + 2.0 / 60, 1.0f / 60},
        {"time scale 0 freezes game time", std::vector<double>(60, 1.0 / 60), 0, 0.0, 0.0f},
        {"negative tick counts as 0", {-1.0}, 1, 0.0, 0.0f},
    };
    for (const Case& c : cases) {
        // A new clock for each case, because game time accumulates over the ticks.
        Time t;
        t.setTimeScale(c.scale);
        for (double tick : c.ticks) {
            t.tick(tick);
        }
        EXPECT_NEAR(t.time(), c.gameTime, 1e-4) << c.name;
        EXPECT_NEAR(t.deltaTime(), c.lastDelta, 1e-6) << c.name;
        // The cap applies to the unscaled delta as well, so it holds whatever the time scale is.
        EXPECT_LE(t.unscaledDeltaTime(), Time::kMaxFrameTime) << c.name;
    }
}

TEST(RandomTest, RangesMatchTheirContract) {
    // Two generators with one seed must give the same sequence as long as both make the same draws
    // in the same order.
    Random a(7), b(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        int n = a.range(0, 3);
        EXPECT_EQ(n, b.range(0, 3));
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        float f = a.range(1.0f, 2.0f);
        // The result is dropped on purpose: this draw keeps b in step with a, so that the integers
        // compared in the next round still match.
        b.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        // Unlike the integer range, whose upper end is excluded, a float range may return its
        // upper bound.
        ASSERT_LE(f, 2.0f);
    }
    Random c(3);
    // The early exit needs both ends to be seen. As 2 is excluded from range(-2, 2), which gives
    // -2 to 1, the loop is expected to run through all its draws.
    for (int i = 0; i < 200000 && !(sawMin && sawMax); ++i) {
        int n = c.range(-2, 2);
        sawMin |= n == -2;
        sawMax |= n == 2;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_FALSE(sawMax) << "the upper end of an integer range is excluded";
    // An empty range returns its bound instead of failing.
    EXPECT_EQ(c.range(5, 5), 5);
}

TEST(RandomTest, AParticleEffectWithASeedOfItsOwnLeavesTheRuntimesDrawsAlone) {
    // Two runs of one seed: in each an effect bursts, then the game draws a number.
    auto nextDraw = [](std::uint64_t effectSeed) {
        test::Harness h({.seed = 11, .gameScenes = false});
        h.loadFixture([effectSeed](Scene& s) {
            s.createObject("Splash").addComponent<ParticleSystem>(
                ParticleDesc{.burst = 30, .spread = 40, .ownSeed = effectSeed});
        });
        // One step here and ten after play make eleven frames, matching the run without an effect
        // below, so a difference in the next draw can only come from the particles.
        h.step();
        auto* splash = h.object("Splash").getComponent<ParticleSystem>();
        splash->play();
        h.step(10);
        // Confirms that the burst really happened; without it, an effect that did nothing would
        // also leave the draws alone.
        EXPECT_EQ(splash->particles().size(), 30u);
        return h.runtime().random().value();
    };
    float untouched = [] {
        test::Harness h({.seed = 11, .gameScenes = false});
        h.loadFixture([](Scene&) {});
        h.step(11);
        return h.runtime().random().value();
    }();
    EXPECT_EQ(nextDraw(77), untouched);
    // A seed of 0 stands for having none: the effect then draws from the runtime's generator,
    // which moves on the number the game gets next.
    EXPECT_NE(nextDraw(0), untouched) << "without a seed of its own it scatters with the game's draws";
}

TEST(InputTest, KeysLatchPerFrame) {
    Input in;
    in.setKey(Key::Escape, true);
    // Key changes are taken up by beginFrame, so the state is read after it.
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::Escape));
    EXPECT_TRUE(in.key(Key::Escape));
    // No new key event came in, so the press is no longer fresh while the key still counts as
    // held.
    in.beginFrame();
    EXPECT_FALSE(in.keyDown(Key::Escape));
    EXPECT_TRUE(in.key(Key::Escape));
    in.setKey(Key::Escape, false);
    in.beginFrame();
    EXPECT_TRUE(in.keyUp(Key::Escape));
    EXPECT_FALSE(in.key(Key::Escape));
    // A tap between two frames is seen as down, held and up in one frame.
    in.setKey(Key::S, true);
    in.setKey(Key::S, false);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::S));
    EXPECT_TRUE(in.keyUp(Key::S));
    // The key has already been released, yet it reads as held for this one frame, so code that
    // polls only the held state doesn't miss a quick tap.
    EXPECT_TRUE(in.key(Key::S));
}

} // namespace
} // namespace sw
