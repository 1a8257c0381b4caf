#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <future>
#include <map>
#include <utility>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Share.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "platform/render/gl/FrameRenderer.h"
#include "platform/ui/Font.h"
#include "platform/window/GamepadSdl.h"
#include "platform/window/PngFile.h"

namespace sw {

namespace {

// Small enough for a phone held sideways, big enough that the HUD still fits.
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 180;

std::optional<Key> keyOf(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_M:
        return Key::M;
    case SDL_SCANCODE_I:
        return Key::I;
    case SDL_SCANCODE_V:
        return Key::V;
    case SDL_SCANCODE_F:
        return Key::F;
    case SDL_SCANCODE_E:
        return Key::E;
    case SDL_SCANCODE_Q:
        return Key::Q;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_F11:
        return Key::F11;
    default:
        return std::nullopt;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only: keeps every library loaded so far (the GL driver among them) loaded until the
// process ends. Mesa unloads its driver when SDL shuts down, and LeakSanitizer could then no longer
// name the driver's own allocations at exit for scripts/lsan.supp to match.
void pinLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0]) {
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
#endif

} // namespace

struct Window::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<FrameRenderer> frame = std::make_unique<FrameRenderer>();
    std::string rendererName;
    // SDL's offscreen driver: the window is an EGL pbuffer, whose swap does nothing.
    bool pbuffer = false;
    // Fingers get small ids of their own; the mouse is Input::kMouse.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::int64_t> fingers;
    std::int64_t nextFinger = 1;
    bool mouseDown = false;
    std::vector<Key> held;
    std::unique_ptr<GamepadSdl> pads = std::make_unique<GamepadSdl>();
    std::function<void()> onBackground;
    void backgrounded() const {
        if (onBackground) {
            onBackground();
        }
    }

    // Made after SDL_Init succeeded; takes the GL objects, the context, the window, the game
    // controllers and SDL down in that order.
    ~Impl() {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            frame.reset();
            SDL_GL_DeleteContext(context);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        pads.reset();
        SDL_Quit();
    }

    Vec2 drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }
    // Window points to drawable pixels (they differ on high-DPI screens).
    Vec2 pixelRatio() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        Vec2 d = drawable();
        return {d.x / static_cast<float>(std::max(w, 1)), d.y / static_cast<float>(std::max(h, 1))};
    }

    std::int64_t fingerId(const SDL_TouchFingerEvent& e, bool create) {
        auto key = std::make_pair(e.touchId, e.fingerId);
        auto it = fingers.find(key);
        if (it != fingers.end()) {
            return it->second;
        }
        if (!create) {
            return 0;
        }
        std::int64_t id = nextFinger++;
        fingers.emplace(key, id);
        return id;
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
}

Window::~Window() = default;

Window::Open Window::open(const WindowOptions& options) {
    // Baking the UI font (or reading the bake kept from an earlier run) needs no GL: it runs beside the
    // window and context creation, which is most of the time to the first frame.
    std::future<FontLoad> fontBake = std::async(
        std::launch::async, [dirs = options.fontDirs, kept = options.fontCache] { return loadFont(dirs, kept); });
    if (options.offscreen) {
        // No display needed: SDL draws into an EGL pbuffer.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // A touch is a touch: it must not come again as a mouse click, nor the mouse as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return {nullptr, std::string("could not start SDL video: ") + SDL_GetError()};
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string driverName = driver ? driver : "?";
    // Without a display SDL falls back on drivers that show nothing; a window nobody sees would run on
    // for ever. Asking for one by name (SDL_VIDEODRIVER) is another matter.
    if (!options.offscreen && !std::getenv("SDL_VIDEODRIVER") &&
        (driverName == "offscreen" || driverName == "dummy")) {
        SDL_Quit();
        return {nullptr, "no display to open the window on (SDL found only its " + driverName +
                             " video driver); use --screenshot FILE or --headless"};
    }

    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->pbuffer = driverName == "offscreen";
    // A screenshot may be any size; a window on a desktop no smaller than the HUD needs.
    int width = std::max(options.width, options.offscreen ? 1 : kMinWidth);
    int height = std::max(options.height, options.offscreen ? 1 : kMinHeight);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) {
        flags = SDL_WINDOW_OPENGL;
    }
    // The 3D views draw straight onto the window when they are neither multisampled nor scaled, and it
    // then needs a depth buffer; otherwise they draw into a target with a depth buffer of its own
    // (gl::Device) and the UI draws without one. Whichever the driver cannot offer, the other is tried.
    bool depthFirst = windowDepthWanted(options.quality);
    std::string tried;
    for (int depthBits : {depthFirst ? 24 : 0, depthFirst ? 16 : 24, depthFirst ? 0 : 16}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, flags);
        if (impl->window) {
            impl->context = SDL_GL_CreateContext(impl->window);
            if (impl->context) {
                break;
            }
        }
        tried += (tried.empty() ? "" : "; ") + std::string("ES 3.0 with ") +
                 (depthBits ? "a " + std::to_string(depthBits) + "-bit depth buffer"
                            : std::string("no depth buffer")) +
                 ": " + SDL_GetError();
        if (impl->window) {
            SDL_DestroyWindow(impl->window);
            impl->window = nullptr;
        }
    }
    auto fail = [&](std::string message) {
        impl.reset();
        return Open{nullptr, std::move(message)};
    };
    if (!impl->context) {
        return fail("could not create an OpenGL ES 3.0 context through SDL's " + driverName +
                    " video driver (tried " + tried +
                    "); the game needs OpenGL ES 3 (Mesa: libegl-mesa0 and libgl1-mesa-dri)");
    }
    const gl::Device::Context info = gl::Device::inspect(false);
    if (info.major < 3) {
        return fail("the OpenGL ES context is older than 3.0 (" + info.version +
                    "); the game needs OpenGL ES 3");
    }
#if defined(__SANITIZE_ADDRESS__)
    pinLoadedLibraries();
#endif
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(impl->window, &drawableWidth, &drawableHeight);
    if (drawableWidth > info.maxWidth || drawableHeight > info.maxHeight) {
        Open tooLarge =
            fail(std::to_string(drawableWidth) + "x" + std::to_string(drawableHeight) +
                 " pixels is more than this GL can draw (at most " + std::to_string(info.maxWidth) + "x" +
                 std::to_string(info.maxHeight) + "); ask for a smaller --size");
        tooLarge.sizeTooLarge = true;
        return tooLarge;
    }
    impl->rendererName = info.renderer;
    if (options.vsync && !options.offscreen && SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    } else if (!options.vsync || options.offscreen) {
        SDL_GL_SetSwapInterval(0);
    }
    if (!options.offscreen) {
        SDL_SetWindowMinimumSize(impl->window, kMinWidth, kMinHeight);
    }

    // The 3D programs compile and warm up while the font still bakes.
    if (std::string e = impl->frame->initScene(chooseQuality(impl->rendererName, options.quality));
        !e.empty()) {
        return fail(e);
    }
    FontLoad font = fontBake.get();
    if (!font.atlas) {
        return fail(font.error);
    }
    if (std::string e = impl->frame->initUi(font.atlas); !e.empty()) {
        return fail(e);
    }
    return {std::unique_ptr<Window>(new Window(std::move(impl))), {}};
}

bool Window::pumpEvents(Runtime& runtime) {
    Impl& w = *impl_;
    Input& input = runtime.input();
    bool open = true;
    Vec2 ratio = w.pixelRatio();
    Vec2 size = w.drawable();
    auto mouse = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * ratio.x, static_cast<float>(y) * ratio.y};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            w.backgrounded();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                open = false;
            } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                w.backgrounded();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go while another window has the focus would stay held.
                for (Key k : w.held) {
                    input.setKey(k, false);
                }
                w.held.clear();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat) {
                break;
            }
            if (auto k = keyOf(e.key.keysym.scancode)) {
                input.setKey(*k, down);
                if (down) {
                    w.held.push_back(*k);
                } else {
                    std::erase(w.held, *k);
                }
                if (*k == Key::F11 && down) {
                    bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            w.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            input.pointer({w.mouseDown ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, Input::kMouse,
                           mouse(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && w.mouseDown) {
                input.pointer({PointerEvent::Kind::Move, Input::kMouse, mouse(e.motion.x, e.motion.y)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions come as fractions of the window.
            Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (e.type == SDL_FINGERDOWN) {
                input.pointer({PointerEvent::Kind::Down, w.fingerId(e.tfinger, true), p});
            } else if (std::int64_t id = w.fingerId(e.tfinger, false)) {
                bool up = e.type == SDL_FINGERUP;
                input.pointer({up ? PointerEvent::Kind::Up : PointerEvent::Kind::Move, id, p});
                if (up) {
                    w.fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
                }
            }
            break;
        }
        default:
            w.pads->handle(e, input.gamepad());
            break;
        }
    }
    input.setScreenSize(w.drawable());
    input.setSafeInsets(safeInsets());
    return open;
}

std::uint64_t Window::prepare(Runtime& runtime) {
    return impl_->frame->prepare(runtime);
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
    Vec2 size = w.drawable();
    w.frame->draw(runtime, static_cast<int>(size.x), static_cast<int>(size.y), w.options.quality);
}

void Window::present() {
    Impl& w = *impl_;
    if (w.pbuffer) {
        // An offscreen surface has no swap to hold the program back.
        w.frame->device().holdBackFrames();
    }
    SDL_GL_SwapWindow(w.window);
}

void Window::finish() {
    impl_->frame->device().finish();
}

void Window::onBackground(std::function<void()> handler) {
    impl_->onBackground = std::move(handler);
}

Insets Window::safeInsets() const {
    // SDL 2 reports no safe area: a desktop window is all safe. A phone or browser backend fills this
    // from what its platform reports.
    return {};
}

bool Window::minimised() const {
    return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool Window::onScreen() const {
    return !impl_->pbuffer;
}

double Window::refreshRate() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    // Most screens are, and a guess that is too high only costs frames that come late.
    return 60;
}

bool Window::wait(double seconds, bool wakeOnInput) {
    // Whole milliseconds, rounded down: a frame a little early is within the pacer's slack.
    int ms = static_cast<int>(seconds * 1000);
    if (ms <= 0) {
        return true;
    }
    if (wakeOnInput) {
        // Left in the queue for pumpEvents().
        SDL_WaitEventTimeout(nullptr, ms);
    } else {
        SDL_Delay(static_cast<Uint32>(ms));
    }
    return true;
}

void Window::resize(int width, int height) {
    SDL_SetWindowSize(impl_->window, std::max(width, 1), std::max(height, 1));
}

Pixels Window::readPixels() const {
    Vec2 size = impl_->drawable();
    Pixels p;
    p.width = static_cast<int>(size.x);
    p.height = static_cast<int>(size.y);
    p.rgba = impl_->frame->device().readWindow(p.width, p.height);
    return p;
}

std::string Window::writePng(const std::filesystem::path& file) const {
    Pixels p = readPixels();
    std::vector<std::uint8_t> rgb;
    rgb.reserve(p.rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
    }
    return writePngFile(file, p.width, p.height, rgb.data());
}

std::unique_ptr<Haptics> Window::haptics() const {
    return impl_->pads->haptics();
}

namespace {

class ClipboardShare : public Share {
protected:
    Way send(const std::string& text, std::string_view) override {
        return SDL_SetClipboardText(text.c_str()) == 0 ? Way::Copied : Way::Failed;
    }
};

} // namespace

std::unique_ptr<Share> Window::share() const {
    return std::make_unique<ClipboardShare>();
}

const FrameStats& Window::stats() const {
    return impl_->frame->stats();
}

std::string Window::rendererName() const {
    return impl_->rendererName;
}

} // namespace sw
