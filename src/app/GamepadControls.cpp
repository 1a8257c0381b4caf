#include "app/GamepadControls.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace sw {

namespace {

// How far the stick must go to move the focus in a menu, and how far back before it can again.
constexpr float kFlick = 0.7f;
constexpr float kFlickRearm = 0.3f;

struct Step {
    PadButton button;
    Vec2 direction; // canvas units: y down
};
constexpr Step kDpad[] = {
    {PadButton::DpadUp, {0, -1}},
    {PadButton::DpadDown, {0, 1}},
    {PadButton::DpadLeft, {-1, 0}},
    {PadButton::DpadRight, {1, 0}},
};

} // namespace

const std::vector<GamepadControls::Binding>& GamepadControls::bindings() {
    static const std::vector<Binding> table = {
        {PadButton::RightTrigger, {"Canvas/HUD/FireButton"}},
        {PadButton::RightShoulder, {"Canvas/HUD/FireButton"}},
        {PadButton::LeftTrigger, {"Canvas/HUD/AimButton"}},
        {PadButton::LeftShoulder, {"Canvas/HUD/AimButton"}},
        {PadButton::North, {"Canvas/HUD/MapButton", "Canvas/MapPanel/Close"}},
        {PadButton::West, {"Canvas/HUD/InventoryButton", "Canvas/InventoryPanel/Close"}},
        {PadButton::Back, {"Canvas/HUD/VoyageButton", "Canvas/VoyagePanel/Close"}},
        {PadButton::Start, {"Canvas/HUD/PauseButton", "Canvas/PausePanel/Panel/ResumeButton"}},
        // Whatever lies on top takes it: the help or the settings over the pause panel, a deck panel over
        // the sea, the statistics or the settings over the menu; at the shipwright, the way back.
        {PadButton::East,
         {"Canvas/PausePanel/Help/Panel/Close", "Canvas/PausePanel/SettingsPanel/Panel/Close",
          "Canvas/PausePanel/Panel/ResumeButton", "Canvas/SettingsPanel/Panel/Close", "Canvas/MapPanel/Close",
          "Canvas/InventoryPanel/Close", "Canvas/MarketPanel/Close", "Canvas/VoyagePanel/Close",
          "Canvas/Statistics/Panel/Close", "Canvas/BackButton"}},
    };
    return table;
}

GamepadControls::GamepadControls(Runtime& runtime) : rt_(runtime) {
}

void GamepadControls::tapFirstInReach(const std::vector<std::string>& paths) {
    Scene* scene = rt_.scene();
    for (const std::string& path : paths) {
        GameObject* o = scene ? scene->find(path) : nullptr;
        Button* b = o ? o->getComponent<Button>() : nullptr;
        if (b && rt_.ui().tap(*b)) {
            return;
        }
    }
}

void GamepadControls::steer(Joystick* stick) {
    Input& input = rt_.input();
    Vec2 reading = input.gamepad().leftStick();
    Ui& ui = rt_.ui();
    Joystick* held = steering_.get();
    auto centre = [&](Joystick& j) {
        const Rect& r = j.gameObject().getComponent<RectTransform>()->rect();
        return std::pair{r.centre(), std::min(r.w, r.h) * 0.5f};
    };
    if (held && (held != stick || reading == Vec2{})) {
        input.pointer({PointerEvent::Kind::Up, kStickFinger, ui.toScreen(centre(*held).first)});
        held = nullptr;
    }
    steering_ = held;
    if (!stick || reading == Vec2{}) {
        return;
    }
    ui.layout();
    auto [c, radius] = centre(*stick);
    if (!held) {
        input.pointer({PointerEvent::Kind::Down, kStickFinger, ui.toScreen(c)});
        steering_ = stick;
    }
    // The stick reads up as positive; the canvas grows downwards.
    input.pointer({PointerEvent::Kind::Move, kStickFinger,
                   ui.toScreen({c.x + reading.x * radius, c.y - reading.y * radius})});
}

void GamepadControls::beforeFrame() {
    const Gamepad& pad = rt_.input().gamepad();
    Ui& ui = rt_.ui();
    Scene* scene = rt_.scene();
    GameObject* stickObject = scene ? scene->find(kStick) : nullptr;
    Joystick* stick =
        stickObject && stickObject->activeInHierarchy() ? stickObject->getComponent<Joystick>() : nullptr;
    // Unplugged, the stick lets go of the joystick and nothing keeps the focus.
    steer(pad.connected() ? stick : nullptr);
    if (!pad.connected()) {
        ui.clearFocus();
        return;
    }
    if (!stick) {
        // Menus and panels: move from the focus the player sees, then press it.
        ui.keepFocus();
        for (const Step& s : kDpad) {
            if (pad.buttonDown(s.button)) {
                ui.moveFocus(s.direction);
            }
        }
        Vec2 flick = pad.leftStick();
        if (!flicked_ && flick.length() > kFlick) {
            flicked_ = true;
            ui.moveFocus(std::abs(flick.x) > std::abs(flick.y) ? Vec2{flick.x, 0} : Vec2{0, -flick.y});
        } else if (flick.length() < kFlickRearm) {
            flicked_ = false;
        }
        if (pad.buttonDown(PadButton::South)) {
            ui.submit();
        }
    }
    for (const Binding& b : bindings()) {
        if (pad.buttonDown(b.button)) {
            tapFirstInReach(b.taps);
        }
    }
    // A panel may have opened or closed: the focus follows into what is in reach now, or goes while
    // the ship sails.
    stickObject = scene ? scene->find(kStick) : nullptr;
    if (stickObject && stickObject->activeInHierarchy()) {
        ui.clearFocus();
    } else {
        ui.keepFocus();
    }
}

} // namespace sw
