// The window backend of the web build: the page's <canvas id="canvas"> with a WebGL2 context (the
// same OpenGL ES 3.0 the desktop draws with), fed by the browser's touch, mouse, key, resize and
// visibility events and its gamepads (GamepadWeb) through emscripten's html5.h.
//
// The browser calls back between frames; the callbacks only queue what happened, and pumpEvents()
// hands it to the runtime's Input at the start of the frame, as the desktop's event pump does. Touches
// and the mouse arrive in CSS pixels and are scaled to the canvas's own pixels.
#include "platform/Window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/Haptics.h"
#include "platform/Share.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/render/gl/FrameRenderer.h"
#include "platform/ui/Font.h"
#include "platform/window/web/GamepadWeb.h"

namespace sw {

namespace {

constexpr const char* kCanvas = "#canvas";
// The drawable never holds more pixels than a 2400 x 1080 screen: a phone with a device-pixel ratio of
// 3 would otherwise be asked to fill several megapixels more every frame for detail nobody sees.
constexpr double kMaxPixels = 2400.0 * 1080.0;

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
// One line on the page, over the canvas (the shell's message box); "" hides it.
EM_JS(void, swShowMessage, (const char* text), {
    if (typeof Module.showMessage === 'function') {
        Module.showMessage(UTF8ToString(text));
    }
});
// clang-format on

std::optional<Key> keyOf(const char* code) {
    static const std::map<std::string, Key, std::less<>> keys = {
        {"KeyW", Key::W},          {"KeyA", Key::A},           {"KeyS", Key::S},       {"KeyD", Key::D},
        {"Escape", Key::Escape},   {"Space", Key::Space},      {"Enter", Key::Enter},  {"NumpadEnter", Key::Enter},
        {"Tab", Key::Tab},         {"KeyM", Key::M},           {"KeyI", Key::I},       {"KeyV", Key::V},
        {"KeyF", Key::F},          {"KeyE", Key::E},           {"KeyQ", Key::Q},       {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},  {"ArrowLeft", Key::Left},   {"ArrowRight", Key::Right}, {"F11", Key::F11},
    };
    auto found = keys.find(std::string_view(code));
    return found == keys.end() ? std::nullopt : std::optional<Key>(found->second);
}

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
// The page's safe-area inset on one side (0 left, 1 top, 2 right, 3 bottom), in CSS pixels.
EM_JS(float, sw_safe_inset, (int side), {
    const name = ["left", "top", "right", "bottom"][side];
    const v = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--sw-safe-" + name));
    return isFinite(v) ? v : 0;
});
// Whether the page's main pointer is a finger and no mouse or pen is at hand: a phone or a tablet.
EM_JS(int, sw_touch_first, (), {
    return matchMedia("(pointer: coarse)").matches && !matchMedia("(any-pointer: fine)").matches ? 1 : 0;
});
// clang-format on

struct KeyChange {
    Key key;
    bool down;
};

} // namespace

struct Window::Impl {
    WindowOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::shared_ptr<const FontAtlas> font;
    std::unique_ptr<FrameRenderer> frame;
    std::string rendererName;
    int width = 1, height = 1;
    // Set while the browser has taken the GL context away (a phone backgrounding the page does).
    bool contextLost = false;
    // Set while the page is hidden.
    bool hidden = false;
    std::vector<PointerEvent> pointers;
    std::vector<KeyChange> keys;
    std::vector<Key> held;
    bool releaseHeld = false;
    bool mouseDown = false;
    std::map<long, std::int64_t> fingers;
    std::int64_t nextFinger = 1;
    std::function<void()> onBackground;
    GamepadWeb pads;
    // The screen's safe area in canvas pixels.
    Insets safe;
    // A phone's or a tablet's page: the game's hints speak of the stick, not of keys.
    bool touchFirst = sw_touch_first() != 0;

    ~Impl() {
        if (context) {
            emscripten_webgl_make_context_current(context);
            frame.reset();
            emscripten_webgl_destroy_context(context);
        }
    }

    // Canvas pixels per CSS pixel.
    Vec2 pixelRatio() const {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        return {static_cast<float>(width / std::max(cssW, 1.0)), static_cast<float>(height / std::max(cssH, 1.0))};
    }

    // Sizes the canvas to its CSS box at the device-pixel ratio, within kMaxPixels.
    void fitCanvas() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        double ratio = emscripten_get_device_pixel_ratio();
        double w = std::max(cssW, 1.0) * ratio, h = std::max(cssH, 1.0) * ratio;
        if (w * h > kMaxPixels) {
            double k = std::sqrt(kMaxPixels / (w * h));
            w *= k;
            h *= k;
        }
        int iw = std::max(1, static_cast<int>(std::lround(w))), ih = std::max(1, static_cast<int>(std::lround(h)));
        if (iw != width || ih != height) {
            emscripten_set_canvas_element_size(kCanvas, iw, ih);
            width = iw;
            height = ih;
        }
    }

    // (Re)makes the renderers for the current context; "" or why not.
    std::string startRenderers() {
        // A lost context took the old GL objects with it: forget them, do not delete them.
        frame = std::make_unique<FrameRenderer>();
        if (std::string e = frame->initScene(chooseQuality(rendererName, options.quality)); !e.empty()) {
            return e;
        }
        return frame->initUi(font);
    }

    void touch(const EmscriptenTouchEvent& e, PointerEvent::Kind kind) {
        Vec2 k = pixelRatio();
        for (int i = 0; i < e.numTouches; ++i) {
            const EmscriptenTouchPoint& t = e.touches[i];
            if (!t.isChanged) {
                continue;
            }
            Vec2 p{static_cast<float>(t.targetX) * k.x, static_cast<float>(t.targetY) * k.y};
            auto found = fingers.find(t.identifier);
            if (kind == PointerEvent::Kind::Down) {
                std::int64_t id = nextFinger++;
                fingers[t.identifier] = id;
                pointers.push_back({kind, id, p});
            } else if (found != fingers.end()) {
                pointers.push_back({kind, found->second, p});
                if (kind == PointerEvent::Kind::Up) {
                    fingers.erase(found);
                }
            }
        }
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
}

Window::~Window() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, true, nullptr);
}

Window::Open Window::open(const WindowOptions& options) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.stencil = false;
    // Multisampling, where the quality asks for it, happens in the 3D views' own target.
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    impl->context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (impl->context <= 0) {
        impl->context = 0;
        return {nullptr, "this browser offers no WebGL2, which the game needs to draw (try a current "
                         "Chrome, Firefox or Safari, with hardware acceleration on)"};
    }
    emscripten_webgl_make_context_current(impl->context);
    // Most browsers name their WebGL "WebKit WebGL" and say what really draws only through this
    // extension: a browser that fell back to a software rasteriser must not be asked to multisample.
    // The name is used for that alone and goes nowhere.
    bool unmasked = emscripten_webgl_enable_extension(impl->context, "WEBGL_debug_renderer_info");
    impl->rendererName = gl::Device::inspect(unmasked).renderer;
    FontLoad font = loadFont(options.fontDirs, options.fontCache);
    if (!font.atlas) {
        return {nullptr, font.error};
    }
    impl->font = font.atlas;
    if (std::string e = impl->startRenderers(); !e.empty()) {
        return {nullptr, e};
    }
    impl->fitCanvas();

    Impl* w = impl.get();
    auto onTouch = [](int type, const EmscriptenTouchEvent* e, void* data) -> EM_BOOL {
        auto* self = static_cast<Impl*>(data);
        PointerEvent::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerEvent::Kind::Down
                                  : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerEvent::Kind::Move
                                                                       : PointerEvent::Kind::Up;
        self->touch(*e, kind);
        // Handled: no scrolling, zooming, long-press menu or emulated mouse click.
        return EM_TRUE;
    };
    emscripten_set_touchstart_callback(kCanvas, w, true, onTouch);
    emscripten_set_touchmove_callback(kCanvas, w, true, onTouch);
    emscripten_set_touchend_callback(kCanvas, w, true, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, w, true, onTouch);
    auto onMouse = [](int type, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
        auto* self = static_cast<Impl*>(data);
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
            return EM_FALSE;
        }
        Vec2 k = self->pixelRatio();
        Vec2 p{static_cast<float>(e->targetX) * k.x, static_cast<float>(e->targetY) * k.y};
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            self->mouseDown = true;
            self->pointers.push_back({PointerEvent::Kind::Down, Input::kMouse, p});
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && self->mouseDown) {
            self->mouseDown = false;
            self->pointers.push_back({PointerEvent::Kind::Up, Input::kMouse, p});
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && self->mouseDown) {
            self->pointers.push_back({PointerEvent::Kind::Move, Input::kMouse, p});
        }
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    };
    emscripten_set_mousedown_callback(kCanvas, w, true, onMouse);
    // Up and move are heard on the whole page, so that a drag let go off the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, true, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, true, onMouse);
    auto onKey = [](int type, const EmscriptenKeyboardEvent* e, void* data) -> EM_BOOL {
        auto* self = static_cast<Impl*>(data);
        std::optional<Key> k = keyOf(e->code);
        if (!k) {
            return EM_FALSE;
        }
        if (!e->repeat) {
            self->keys.push_back({*k, type == EMSCRIPTEN_EVENT_KEYDOWN});
        }
        if (*k == Key::F11 && type == EMSCRIPTEN_EVENT_KEYDOWN) {
            EmscriptenFullscreenChangeEvent state;
            if (emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen) {
                emscripten_exit_fullscreen();
            } else {
                emscripten_request_fullscreen(kCanvas, false);
            }
        }
        // The page must not scroll on Space or the arrows, nor Tab move the focus away.
        return EM_TRUE;
    };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, true, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, true, onKey);
    emscripten_set_blur_callback(
        EMSCRIPTEN_EVENT_TARGET_WINDOW, w, true, [](int, const EmscriptenFocusEvent*, void* data) -> EM_BOOL {
            // Keys let go while another window has the focus would stay held.
            static_cast<Impl*>(data)->releaseHeld = true;
            return EM_FALSE;
        });
    emscripten_set_visibilitychange_callback(
        w, true, [](int, const EmscriptenVisibilityChangeEvent* e, void* data) -> EM_BOOL {
            auto* self = static_cast<Impl*>(data);
            self->hidden = e->hidden;
            // A hidden page runs no frames, and a phone may close it without a word: save now.
            if (e->hidden && self->onBackground) {
                self->onBackground();
            }
            return EM_FALSE;
        });
    emscripten_set_webglcontextlost_callback(kCanvas, w, true, [](int, const void*, void* data) -> EM_BOOL {
        static_cast<Impl*>(data)->contextLost = true;
        swShowMessage("The graphics were taken away by the browser; waiting for them to come back...");
        // Handled: the browser may then restore the context.
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback(kCanvas, w, true, [](int, const void*, void* data) -> EM_BOOL {
        auto* self = static_cast<Impl*>(data);
        emscripten_webgl_make_context_current(self->context);
        // Every GL object went with the old context: the renderers start over and upload anew.
        if (std::string e = self->startRenderers(); !e.empty()) {
            swShowMessage(("The graphics came back broken: " + e + ". Reload the page to play on.").c_str());
            return EM_TRUE;
        }
        self->contextLost = false;
        swShowMessage("");
        return EM_TRUE;
    });
    return {std::unique_ptr<Window>(new Window(std::move(impl))), {}};
}

bool Window::pumpEvents(Runtime& runtime) {
    Impl& w = *impl_;
    Input& input = runtime.input();
    if (w.releaseHeld) {
        for (Key k : w.held) {
            input.setKey(k, false);
        }
        w.held.clear();
        w.releaseHeld = false;
    }
    for (const KeyChange& k : w.keys) {
        input.setKey(k.key, k.down);
        if (k.down) {
            w.held.push_back(k.key);
        } else {
            std::erase(w.held, k.key);
        }
    }
    w.keys.clear();
    for (const PointerEvent& p : w.pointers) {
        input.pointer(p);
    }
    w.pointers.clear();
    w.pads.poll(input.gamepad(), runtime.log());
    w.fitCanvas();
    input.setScreenSize({static_cast<float>(w.width), static_cast<float>(w.height)});
    Vec2 k = w.pixelRatio();
    w.safe = {sw_safe_inset(0) * k.x, sw_safe_inset(1) * k.y, sw_safe_inset(2) * k.x, sw_safe_inset(3) * k.y};
    input.setSafeInsets(w.safe);
    input.setTouchFirst(w.touchFirst);
    // A page is closed by the browser, never from inside.
    return true;
}

std::uint64_t Window::prepare(Runtime& runtime) {
    return impl_->contextLost ? 0 : impl_->frame->prepare(runtime);
}

void Window::setScaleShare(float share) {
    impl_->frame->setScaleShare(share);
}

float Window::firstPaceStep() const {
    return impl_->frame->firstPaceStep();
}

float Window::paceFloorCost() const {
    return impl_->frame->paceFloorCost();
}

void Window::render(Runtime& runtime) {
    Impl& w = *impl_;
    if (w.contextLost) {
        return;
    }
    w.frame->draw(runtime, w.width, w.height, w.options.quality);
}

void Window::present() {
    // The browser shows the canvas when the frame's callback returns.
}

void Window::finish() {
    impl_->frame->device().finish();
}

void Window::onBackground(std::function<void()> handler) {
    impl_->onBackground = std::move(handler);
}

bool Window::minimised() const {
    // A hidden page gets no animation frames at all; one that comes as it hides draws nothing.
    return impl_->hidden;
}

bool Window::onScreen() const {
    return true;
}

double Window::refreshRate() const {
    // The page is told nothing of the screen's rate: the loop measures the animation frames.
    return 0;
}

bool Window::wait(double, bool wakeOnInput) {
    // Never blocks: the browser calls the loop again at its next animation frame.
    return wakeOnInput && (!impl_->pointers.empty() || !impl_->keys.empty());
}

void Window::resize(int width, int height) {
    emscripten_set_element_css_size(kCanvas, std::max(width, 1), std::max(height, 1));
    impl_->fitCanvas();
}

Pixels Window::readPixels() const {
    Pixels p;
    p.width = impl_->width;
    p.height = impl_->height;
    p.rgba = impl_->frame->device().readWindow(p.width, p.height);
    return p;
}

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
// The page's vibration (phones that have it; elsewhere the call does nothing).
EM_JS(void, sw_vibrate, (int milliseconds), {
    if (navigator.vibrate) {
        navigator.vibrate(milliseconds);
    }
});
// clang-format on

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
// Every plugged-in pad that can rumble (the browser's dual-rumble effect: a strong low motor and a weak
// high one, as SDL's pads have); a browser that cannot, or a pad that refuses, plays nothing.
EM_JS(void, sw_pad_rumble, (int milliseconds, float low, float high), {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const pad of pads) {
        const motor = pad && pad.vibrationActuator;
        if (motor && typeof motor.playEffect === 'function') {
            Promise.resolve(motor.playEffect('dual-rumble',
                {duration: milliseconds, strongMagnitude: low, weakMagnitude: high})).catch(() => {});
        }
    }
});
// clang-format on

namespace {

class WebHaptics : public Haptics {
protected:
    // A phone has one motor: the stronger rumbles last a little longer. A pad plays the rumble as it is.
    void play(const Rumble& r) override {
        float strength = std::max(r.low, r.high);
        int ms = static_cast<int>(std::lround(r.milliseconds * (0.5f + 0.5f * strength)));
        if (ms > 0) {
            sw_vibrate(ms);
        }
        if (r.milliseconds > 0) {
            sw_pad_rumble(r.milliseconds, std::clamp(r.low, 0.0f, 1.0f), std::clamp(r.high, 0.0f, 1.0f));
        }
    }
};

} // namespace

std::unique_ptr<Haptics> Window::haptics() const {
    return std::make_unique<WebHaptics>();
}

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
// The phone's share sheet where the browser has one (1), else the clipboard (0); -1 when neither is
// there. A code adds the page's own address with ?seed=, which opens that sea. A share sheet the
// browser refuses after all falls back to the clipboard.
EM_JS(int, sw_share, (const char* text, const char* code), {
    const words = UTF8ToString(text);
    const seed = UTF8ToString(code);
    const link = seed ? location.origin + location.pathname + '?seed=' + encodeURIComponent(seed) : "";
    const copy = () => {
        if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
            return navigator.clipboard.writeText(link ? words + "\n" + link : words).catch(() => {});
        }
    };
    try {
        if (typeof navigator.share === 'function') {
            navigator.share(link ? {text: words, url: link} : {text: words}).catch((e) => {
                if (!e || e.name !== 'AbortError') {
                    copy();
                }
            });
            return 1;
        }
        if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
            copy();
            return 0;
        }
    } catch (e) {
    }
    return -1;
});
// clang-format on

namespace {

class WebShare : public Share {
protected:
    Way send(const std::string& text, std::string_view seedCode) override {
        std::string code(seedCode);
        int way = sw_share(text.c_str(), code.c_str());
        return way > 0 ? Way::Offered : way == 0 ? Way::Copied : Way::Failed;
    }
};

} // namespace

std::unique_ptr<Share> Window::share() const {
    return std::make_unique<WebShare>();
}

Insets Window::safeInsets() const {
    return impl_->safe;
}

const FrameStats& Window::stats() const {
    return impl_->frame->stats();
}

std::string Window::rendererName() const {
    return impl_->rendererName;
}

} // namespace sw
