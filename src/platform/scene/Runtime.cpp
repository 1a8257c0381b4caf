#include "platform/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/RenderSettings.h"
#include "platform/Scene.h"
#include "platform/Share.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace sw {

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      log_(std::make_unique<Log>()),
      time_(std::make_unique<Time>()),
      input_(std::make_unique<Input>()),
      random_(std::make_unique<Random>()),
      worldRandom_(std::make_unique<Random>()),
      prefs_(std::make_unique<Prefs>()),
      ui_(std::make_unique<Ui>(*this)),
      physics_(std::make_unique<Physics>(*this)),
      navigation_(std::make_unique<Navigation>(*this)),
      audio_(std::make_unique<Audio>()),
      haptics_(std::make_unique<Haptics>()),
      share_(std::make_unique<Share>()),
      renderSettings_(std::make_unique<RenderSettings>()),
      // Scenes' constructor is private to the runtime.
      scenes_(new Scenes(*this)) {
    if (config_.seed) {
        random_->seed(*config_.seed);
        pendingWorldSeed_ = config_.seed;
    }
    if (!config_.profile.empty()) {
        prefs_->open(config_.profile, log_.get(), config_.profileKeys);
    }
}

Runtime::~Runtime() {
    // Scenes go first: their components leave the services they registered with.
    scenes_->active_.reset();
    calls_.clear();
}

void Runtime::setAudio(std::unique_ptr<Audio> audio) {
    // The bus settings and the music chosen before the device opened carry over.
    audio->takeOver(*audio_);
    audio_ = std::move(audio);
}

void Runtime::setHaptics(std::unique_ptr<Haptics> haptics) {
    if (!haptics) {
        haptics = std::make_unique<Haptics>();
    }
    haptics->setEnabled(haptics_->enabled());
    haptics_ = std::move(haptics);
}

void Runtime::setShare(std::unique_ptr<Share> share) {
    share_ = share ? std::move(share) : std::make_unique<Share>();
}

Scene* Runtime::scene() const { return scenes_->active(); }

void Runtime::newWorld() {
    // Fresh seeds stay within what a short seed code can spell, so any sea can be shared.
    constexpr int kFreshSeeds = 1 << 24;
    worldSeed_ = pendingWorldSeed_ ? *pendingWorldSeed_
                                   : static_cast<std::uint64_t>(random_->range(0, kFreshSeeds));
    pendingWorldSeed_.reset();
    // Salted so that a world seed and the same number as a play seed do not draw the same numbers.
    constexpr std::uint64_t kWorldSalt = 0x5EA5'1DE5'0F0C'EA75ull;
    worldRandom_->seed(worldSeed_ ^ kWorldSalt);
}

void Runtime::frame(double realSeconds) {
    time_->tick(realSeconds);
    std::vector<PointerEvent> events = input_->beginFrame();
    Scene* s = scene();
    if (s) {
        // Pointers hit the rectangles of the frame on screen: the last frame's layout, unless the
        // screen or the scene changed since.
        ui_->layoutIfStale();
        ui_->handle(events);
        s->runStarts();
        physics_->step(time_->deltaTime());
        physics_->deliverContacts();
        s->runFrames();
    }
    runDueCalls();
    if (Scene* after = scene()) {
        after->sweepDestroyed();
    }
    applySceneLoad();
    // Whatever the frame earned or spent is on disk before the next one runs: a phone may end the
    // program at any moment without a word, and a save is one small atomic write.
    prefs_->commit();
    if (scene()) {
        ui_->layout();
    }
}

bool Runtime::loadNow(std::string_view name) {
    if (!scenes_->has(name)) {
        log_->error("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    scenes_->pending_ = std::string(name);
    applySceneLoad();
    return true;
}

void Runtime::shutdown() {
    if (!config_.profile.empty()) {
        prefs_->save();
    }
}

void Runtime::schedule(Component& owner, double delaySeconds, std::function<void()> fn) {
    calls_.push_back({time_->time() + std::max(0.0, delaySeconds), callOrder_++, Ref<Component>(&owner), std::move(fn)});
}

void Runtime::programmerError(std::string_view message) {
    ++programmerErrors_;
    log_->error(message);
#ifndef NDEBUG
    if (config_.abortOnProgrammerError) {
        assert(false && "programmer error: see the log line above");
        std::abort();
    }
#endif
}

void Runtime::runDueCalls() {
    double now = time_->time();
    std::vector<Call> due;
    auto split = std::stable_partition(calls_.begin(), calls_.end(), [now](const Call& c) { return c.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(calls_.end()));
    calls_.erase(split, calls_.end());
    std::sort(due.begin(), due.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Call& c : due) {
        // A call dies with its object; ones scheduled from here wait for a later frame.
        if (c.owner) {
            c.fn();
        }
    }
}

void Runtime::dropDeadCalls() {
    std::erase_if(calls_, [](const Call& c) { return !c.owner; });
}

void Runtime::applySceneLoad() {
    if (scenes_->pending_.empty()) {
        return;
    }
    std::string name = std::move(scenes_->pending_);
    scenes_->pending_.clear();
    scenes_->active_.reset();
    // A new scene opens on its own first button, not on whatever lay where the old focus was.
    ui_->clearFocus();
    physics_->clear();
    navigation_->clear();
    dropDeadCalls();
    buildScene(name);
}

void Runtime::buildScene(const std::string& name) {
    scenes_->active_ = std::make_unique<Scene>(*this, name);
    ++scenes_->loads_;
    Scene& s = *scenes_->active_;
    {
        Scene::BuildScope scope(s);
        scenes_->builders_.at(name)(s);
    }
    s.createPending();
    // The navigation mesh sees where the creation hooks placed things, before any onStart().
    navigation_->bake(s);
}

} // namespace sw
