/*
 * Swaps the live game for a recording and back again. A request only sets a flag, and
 * afterLiveFrame() acts on it between frames: start() reads the tape, captures the live state,
 * diverts the devices and lets a TapePlayer load the tape's scene. From then on step() takes the
 * live controls first and the tape frames second, while beforeDraw() and afterDraw() bracket the
 * drawing. Endings during play go through finish(), whose menu load re-enters sceneLoad(); phase_
 * tells that hook whether the recorder, the player or the restoring code handles the load.
 */
#include "app/ReplayDesk.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/GamepadControls.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/UiKit.h"
#include "scenes/presentation/SettingsPanel.h"

namespace sw {

namespace {

// Both the scene named in the captured live state and the one finish() loads, so a playback
// returns to the menu.
constexpr const char* kMenuScene = "Menu";
// Above every canvas of the game's own.
constexpr int kOverlayOrder = 1000;
// One row along the top, between the coins and the minimap, over no control of the game's.
constexpr Vec2 kControlSize{78, 64};
constexpr float kClockWidth = 130;
constexpr float kGap = 8;

// `name` becomes the button object's name in the scene, `caption` the text drawn on it. The rows
// of kLooks must stay in the order of ReplayDesk::Control, because a button's index is cast
// straight to a Control.
struct ControlLook {
    const char* name;
    const char* caption;
};
// Texts the player sees on the replay's controls.
constexpr ControlLook kLooks[] = {
    {"Pause", "PAUSE"}, {"Speed1", "1x"}, {"Speed2", "2x"}, {"Speed4", "4x"}, {"Exit", "EXIT"},
};
constexpr const char* kPlayCaption = "PLAY";
constexpr const char* kReplayCaption = "REPLAY";
constexpr const char* kPausedCaption = "PAUSED";

// Drops the fraction and shows zero or less as 0:00; 75.9 becomes 1:15. Minutes are not folded
// into hours, so 3700 reads 61:40.
std::string minutesAndSeconds(double seconds) {
    int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

} // namespace

ReplayDesk::ReplayDesk(Runtime& runtime, ReplayRecorder& recorder, GamepadControls& pad,
                       std::optional<ReplayShelf> shelf)
    : rt_(runtime), recorder_(recorder), pad_(pad), shelf_(std::move(shelf)) {
    rt_.onSceneLoad([this](const std::string& name) { sceneLoad(name); });
    rt_.setReplays(this);
}

// The runtime outlives the desk, so the hook, the replays pointer and the diversion to devices_,
// which is a member here, must all be undone before this object goes.
ReplayDesk::~ReplayDesk() {
    // The program ends in the middle of a playback: the player's own profile is the runtime's again.
    if (player_) {
        if (std::unique_ptr<Prefs> mine = player_->takeReplacedProfile()) {
            rt_.swapPrefs(std::move(mine));
        }
    }
    rt_.setReplays(nullptr);
    rt_.onSceneLoad(nullptr);
    rt_.input().divert(nullptr);
}

bool ReplayDesk::canWatch() const {
    return !playing() && shelf_ && shelf_->latest();
}

// Only notes the wish, since the menu asks from inside its own running scene; loading another
// scene has to wait for afterLiveFrame(). Asking when nothing can be watched clears the flag.
void ReplayDesk::watchLatest() {
    wanted_ = canWatch();
}

// Runs inside the runtime's scene loads, including the ones start() and finish() cause themselves,
// so phase_ must be set before either of them loads anything.
void ReplayDesk::sceneLoad(const std::string& name) {
    switch (phase_) {
    case Phase::Live:
        recorder_.sceneLoad(name);
        break;
    case Phase::Starting:
    case Phase::Playing:
        player_->sceneLoad(name);
        break;
    case Phase::Restoring: {
        // The tape's scene is gone: everything goes back as it was before the playback, then the menu
        // is built on it.
        applyStart(rt_, live_);
        rt_.swapPrefs(player_->takeReplacedProfile());
        bool padRan = false;
        ReplayProgram{nullptr, &pad_}.load(live_.program, padRan);
        // The devices are taken as they stand now, not as they were at the start, so a key
        // released during the playback does not come back held.
        rt_.input().copyDevicesFrom(devices_);
        rt_.input().divert(nullptr);
        break;
    }
    }
}

bool ReplayDesk::afterLiveFrame() {
    // The exchange clears the request whatever follows, so a recording that cannot be played is
    // tried once and not again after each frame. With no request the answer is true, as nothing
    // failed.
    if (!std::exchange(wanted_, false) || playing()) {
        return true;
    }
    // Looked up afresh, because the file canWatch() saw may be gone by now.
    std::optional<std::filesystem::path> latest = shelf_ ? shelf_->latest() : std::nullopt;
    return latest && start(*latest);
}

bool ReplayDesk::start(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TapeRead read = readTape(bytes);
    if (!read.tape) {
        rt_.log().notice("cannot play the replay " + file.string() + ": " + read.error);
        return false;
    }
    tape_ = std::move(read.tape);
    // As the clock counts it: a hitch counts as at most Time::kMaxFrameTime.
    length_ = 0;
    for (const Tape::Frame& f : tape_->frames) {
        length_ += std::min(f.seconds, static_cast<double>(Time::kMaxFrameTime));
    }
    // Has to come before player_->begin(), which puts the tape's own start in place of this state.
    live_ = captureStart(rt_, kMenuScene, ReplayProgram{nullptr, &pad_}.save());
    recorder_.setListening(false);
    devices_.copyDevicesFrom(rt_.input());
    rt_.input().divert(&devices_);
    // Must exist before begin(): that call loads the tape's scene, and sceneLoad() hands the load
    // to player_.
    player_ = std::make_unique<TapePlayer>(rt_, *tape_, ReplayProgram{nullptr, &pad_});
    paused_ = false;
    speed_ = 1;
    lastStop_.clear();
    fingers_.clear();
    phase_ = Phase::Starting;
    std::string error = player_->begin();
    phase_ = Phase::Playing;
    if (!error.empty()) {
        rt_.log().notice("cannot play the replay " + file.string() + ": " + error);
        // By now the recorder is off and the devices are diverted, so a failed start takes the
        // same way back as a finished playback.
        finish(error);
        return false;
    }
    rt_.log().info("replay: playing " + file.string());
    buildOverlay();
    return true;
}

void ReplayDesk::finish(std::string why) {
    lastStop_ = std::move(why);
    phase_ = Phase::Restoring;
    // A playback that ends between beforeDraw() and afterDraw() first gets the tape's screen back;
    // this also clears drawing_, so a later afterDraw() does nothing.
    if (drawing_) {
        afterDraw();
    }
    // sceneLoad() restores the live state during this call and takes the profile out of player_,
    // so the player may only be dropped afterwards. The tape goes after the player, which holds a
    // reference to it.
    rt_.loadNow(kMenuScene);
    phase_ = Phase::Live;
    player_.reset();
    tape_.reset();
    recorder_.setListening(true);
    // The volumes and the render settings are the player's again, whatever the recording's were.
    applyStoredSettings(rt_);
}

// Choosing a speed leaves a pause in force. Exit returns early because the playback and its
// overlay are gone once finish() is through.
void ReplayDesk::press(Control c) {
    switch (c) {
    case Control::Pause:
        paused_ = !paused_;
        break;
    case Control::Speed1:
        speed_ = 1;
        break;
    case Control::Speed2:
        speed_ = 2;
        break;
    case Control::Speed4:
        speed_ = 4;
        break;
    case Control::Exit:
        finish("");
        return;
    case Control::Count:
        break;
    }
    showOverlay();
}

void ReplayDesk::liveControls() {
    // The live devices reach only the replay's controls: a tap on one, Escape to leave, Space to pause.
    std::vector<PointerEvent> events = devices_.beginFrame();
    if (devices_.keyDown(Key::Escape)) {
        finish("");
        return;
    }
    if (devices_.keyDown(Key::Space)) {
        press(Control::Pause);
    }
    // Tests against the rectangles of the last drawn frame, in window pixels, which is what the
    // player was looking at when tapping.
    auto under = [this](Vec2 p) -> std::optional<Control> {
        for (std::size_t i = 0; i < drawnAt_.size(); ++i) {
            if (drawnAt_[i].contains(p)) {
                return static_cast<Control>(i);
            }
        }
        return std::nullopt;
    };
    for (const PointerEvent& e : events) {
        if (e.kind == PointerEvent::Kind::Down) {
            // Drops an entry left by an earlier press with the same id whose Up never arrived, so
            // one finger holds at most one control.
            std::erase_if(fingers_, [&e](const auto& f) { return f.first == e.id; });
            if (std::optional<Control> c = under(e.position)) {
                fingers_.emplace_back(e.id, *c);
            }
        } else if (e.kind == PointerEvent::Kind::Up) {
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&e](const auto& f) { return f.first == e.id; });
            if (it == fingers_.end()) {
                continue;
            }
            Control c = it->second;
            fingers_.erase(it);
            // A press counts only if the finger lifts on the control it went down on; going down
            // on 2x and lifting on EXIT does nothing.
            if (under(e.position) == c) {
                press(c);
                // EXIT has ended the playback, so the remaining events must not act on it.
                if (!playing()) {
                    return;
                }
            }
        }
    }
}

void ReplayDesk::step() {
    if (!playing()) {
        return;
    }
    liveControls();
    if (!playing()) {
        return;
    }
    // At 4x up to four tape frames run here, fewer if the tape ends or stops matching on the way.
    // An empty mismatch means it played to its end.
    for (int i = 0; !paused_ && i < speed_; ++i) {
        if (!player_->step()) {
            if (!player_->mismatch().empty()) {
                rt_.log().notice(player_->mismatch());
            }
            finish(player_->mismatch());
            return;
        }
    }
    if (!overlay_) {
        // A scene load on the tape took the controls with the scene.
        buildOverlay();
    }
    showOverlay();
}

void ReplayDesk::beforeDraw() {
    // A second call before afterDraw() would save the window's size as the tape's, and the
    // recorded screen would be lost.
    if (!playing() || drawing_) {
        return;
    }
    drawing_ = true;
    Input& input = rt_.input();
    tapeScreen_ = input.screenSize();
    tapeInsets_ = input.safeInsets();
    Vec2 window = devices_.screenSize();
    Insets safe = devices_.safeInsets();
    input.apply({.kind = InputEvent::Kind::ScreenSize, .x = window.x, .y = window.y});
    input.apply({.kind = InputEvent::Kind::SafeInsets,
                 .x = safe.left,
                 .y = safe.top,
                 .z = safe.right,
                 .w = safe.bottom});
    rt_.ui().layout();
    drawnAt_.clear();
    for (const Ref<GameObject>& b : buttons_) {
        const RectTransform* r = b ? b->getComponent<RectTransform>() : nullptr;
        // A button that is gone still gets an empty rectangle, which keeps the indexes of drawnAt_
        // in step with Control.
        Rect at = r ? r->rect() : Rect{};
        Vec2 corner = rt_.ui().toScreen({at.x, at.y});
        Vec2 size = rt_.ui().toScreen({at.w, at.h});
        drawnAt_.push_back({corner.x, corner.y, size.x, size.y});
    }
}

void ReplayDesk::afterDraw() {
    if (!drawing_) {
        return;
    }
    drawing_ = false;
    Input& input = rt_.input();
    input.apply({.kind = InputEvent::Kind::ScreenSize, .x = tapeScreen_.x, .y = tapeScreen_.y});
    input.apply({.kind = InputEvent::Kind::SafeInsets,
                 .x = tapeInsets_.left,
                 .y = tapeInsets_.top,
                 .z = tapeInsets_.right,
                 .w = tapeInsets_.bottom});
    // Laid out again so that the tape's next pointers meet the controls where they were on the
    // recorded screen.
    rt_.ui().layout();
}

void ReplayDesk::buildOverlay() {
    using namespace kit;
    Scene* scene = rt_.scene();
    if (!scene) {
        return;
    }
    // Every object of it is UI (a RectTransform), which the state checksum leaves out, and none of it
    // catches a pointer, so the tape's fingers never land on it.
    GameObject& root = scene->createObject("ReplayControls");
    root.addComponent<Canvas>(kOverlayOrder);
    root.addComponent<RectTransform>(fill());
    // The clock, then five buttons each with a gap before it: 130 + 5 * (78 + 8) = 560. The
    // buttons start at x = 138 and the last ends at 482 + 78 = 560.
    const float width = kClockWidth + 5 * (kControlSize.x + kGap);
    GameObject& bar = group(root, "Bar", topCentre({0, 12}, {width, kControlSize.y}));
    GameObject& tag =
        image(bar, "Tag", topLeft({0, 0}, {kClockWidth, kControlSize.y}), Sprite::Rounded, kHudBacking);
    tag.getComponent<Image>()->cornerRadius = 14;
    clock_ = label(tag, "Clock", fill(), kReplayCaption, 22).getComponent<Text>();
    buttons_.clear();
    for (std::size_t i = 0; i < std::size(kLooks); ++i) {
        float x = kClockWidth + kGap + static_cast<float>(i) * (kControlSize.x + kGap);
        GameObject& b =
            image(bar, kLooks[i].name, topLeft({x, 0}, kControlSize), Sprite::Rounded, kButtonDark);
        b.getComponent<Image>()->cornerRadius = 14;
        label(b, "Caption", fill(), kLooks[i].caption, 24).getComponent<Text>()->bold = true;
        buttons_.push_back(&b);
    }
    overlay_ = &root;
    showOverlay();
}

void ReplayDesk::showOverlay() {
    if (!overlay_ || !player_) {
        return;
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        GameObject* b = buttons_[i].get();
        if (!b) {
            continue;
        }
        Control c = static_cast<Control>(i);
        // Lit marks the speed in force, and PAUSE while paused; EXIT has its own colour and is
        // never lit.
        bool lit = (c == Control::Speed1 && speed_ == 1) || (c == Control::Speed2 && speed_ == 2) ||
                   (c == Control::Speed4 && speed_ == 4) || (c == Control::Pause && paused_);
        bool held =
            std::any_of(fingers_.begin(), fingers_.end(), [c](const auto& f) { return f.second == c; });
        Color base = c == Control::Exit ? kit::kDanger : lit ? kit::kButton : kit::kButtonDark;
        // Darkens the button under a finger, blue a little less than red and green, and leaves its
        // opacity alone.
        b->getComponent<Image>()->color =
            held ? Color{base.r * 0.72f, base.g * 0.72f, base.b * 0.78f, base.a} : base;
        if (GameObject* caption = b->transform().childCount() ? &b->transform().child(0) : nullptr) {
            Text* t = caption->getComponent<Text>();
            t->color = lit ? kit::kTextDark : kit::kText;
            if (c == Control::Pause) {
                t->text = paused_ ? kPlayCaption : kLooks[0].caption;
            }
        }
    }
    if (Text* t = clock_.get()) {
        // The game's clock runs on from the tape's recorded start, so that start is subtracted: a
        // tape begun at 100 s shows 1:15 when the clock reads 175 s.
        double played = rt_.time().realTime() - tape_->start.time.realTime;
        t->text = std::string(paused_ ? kPausedCaption : kReplayCaption) + "\n" + minutesAndSeconds(played) +
                  " / " + minutesAndSeconds(length_);
    }
}

} // namespace sw
