#include "platform/window/web/GamepadWeb.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/Log.h"
#include "platform/input/BrowserPad.h"

namespace sw {

namespace {

bool isStandard(const EmscriptenGamepadEvent& e) {
    return std::strcmp(e.mapping, "standard") == 0;
}

} // namespace

GamepadWeb::GamepadWeb() {
    // Without the browser's Gamepad API this fails, and the look in poll() finds no pads either.
    emscripten_set_gamepaddisconnected_callback(
        this, true, [](int, const EmscriptenGamepadEvent* e, void* data) -> EM_BOOL {
            static_cast<GamepadWeb*>(data)->unplugged_.push_back(static_cast<int>(e->index));
            return EM_FALSE;
        });
}

GamepadWeb::~GamepadWeb() {
    emscripten_set_gamepaddisconnected_callback(nullptr, true, nullptr);
}

void GamepadWeb::connect(Gamepad& pads, Log& log, int index, const std::string& name, bool standard) {
    if (std::find(known_.begin(), known_.end(), index) != known_.end()) {
        return;
    }
    known_.push_back(index);
    pads.connect(index);
    std::string line = "gamepad " + std::to_string(index) + " plugged in: " + name;
    if (!standard) {
        line +=
            " (the browser knows no standard layout for it: its first stick and first four buttons are read)";
    }
    log.info(line);
}

void GamepadWeb::disconnect(Gamepad& pads, Log& log, int index) {
    if (std::erase(known_, index) == 0) {
        return;
    }
    pads.disconnect(index);
    log.info("gamepad " + std::to_string(index) + " unplugged");
}

void GamepadWeb::poll(Gamepad& pads, Log& log) {
    // First: a pad pulled out and another put in at its place between two frames starts with nothing
    // held.
    for (int index : unplugged_) {
        disconnect(pads, log, index);
    }
    unplugged_.clear();

    std::vector<int> seen;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent e;
            if (emscripten_get_gamepad_status(i, &e) != EMSCRIPTEN_RESULT_SUCCESS || !e.connected) {
                continue;
            }
            seen.push_back(i);
            const bool standard = isStandard(e);
            connect(pads, log, i, e.id, standard);
            // No more than html5.h's state holds of each.
            auto n = [](int k, const auto& held) {
                return std::min(static_cast<std::size_t>(std::max(k, 0)), std::size(held));
            };
            BrowserPadLook look{.standard = standard,
                                .axes = {e.axis, n(e.numAxes, e.axis)},
                                .values = {e.analogButton, n(e.numButtons, e.analogButton)},
                                .pressed = {e.digitalButton, n(e.numButtons, e.digitalButton)}};
            reportBrowserPad(pads, i, look);
        }
    }
    // Gone from the look without an unplug event: nothing it held stays pressed.
    std::vector<int> gone;
    std::copy_if(known_.begin(), known_.end(), std::back_inserter(gone),
                 [&seen](int k) { return std::find(seen.begin(), seen.end(), k) == seen.end(); });
    for (int k : gone) {
        disconnect(pads, log, k);
    }
}

} // namespace sw
