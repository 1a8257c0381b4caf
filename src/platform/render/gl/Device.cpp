/*
 * Draws a frame's 3D part either straight into the window or into renderbuffer targets that are
 * then copied onto it, and answers questions about the GL context. configure() stores the quality
 * and the driver's limits, beginScene() turns these and the window's size into a scene size, a
 * sample count and a target, and endScene() reads that same state to choose its copies, so the two
 * go in pairs. After beginScene(), a non-zero plain_.fbo means that a copy onto the window is due.
 * The GL calls, the destructor's included, need the window's context to be current.
 */
#include "platform/render/gl/Device.h"

#include <algorithm>
#include <cmath>

namespace sw::gl {

namespace {

// How long holdBackFrames() waits at most for the frame before (a second: a driver that never signals
// must not hang the program).
constexpr GLuint64 kFrameWaitNs = 1'000'000'000;

// glGetString() gives null on an error, and a std::string must not be built from null, hence the
// "?".
std::string glText(GLenum name) {
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

} // namespace

// Makes the target fit the request, reusing the GL names and renewing just the storage when the
// size or sample count changes. On success framebuffer 0 is left bound, unless the early return
// found nothing to do and touched no binding. On failure the target is back to all zeros, so the
// next call starts afresh.
bool Device::Target::ensure(int w, int h, int s, bool withDepth) {
    if (fbo && width == w && height == h && samples == s && (depth != 0) == withDepth) {
        return true;
    }
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colour);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // With `s` 0 this allocates ordinary single-sampled storage, so one path serves both kinds of
    // target.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (withDepth) {
        if (!depth) {
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    } else if (depth) {
        // Detached before it is deleted, and `depth` zeroed, because the test at the top reads
        // `depth != 0` as "has a depth buffer".
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &depth);
        depth = 0;
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        release();
        return false;
    }
    width = w;
    height = h;
    samples = s;
    return true;
}

// GL ignores the name 0 when deleting, so an empty or half-made target can be released, and
// released twice.
void Device::Target::release() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    *this = {};
}

Device::~Device() {
    if (lastFrame_) {
        glDeleteSync(lastFrame_);
    }
    multisampled_.release();
    plain_.release();
}

Device::Context Device::inspect(bool unmaskedRenderer) {
    Context c;
    glGetIntegerv(GL_MAJOR_VERSION, &c.major);
    c.version = glText(GL_VERSION);
    c.renderer = glText(GL_RENDERER);
    if (unmaskedRenderer) {
        // WEBGL_debug_renderer_info's UNMASKED_RENDERER_WEBGL.
        constexpr GLenum kUnmaskedRenderer = 0x9246;
        const char* unmasked = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer));
        if (unmasked && *unmasked && c.renderer != unmasked) {
            c.renderer += std::string(" (") + unmasked + ")";
        }
    }
    // Past what the GL can draw, the targets would fail to be made or quietly hold less than the window.
    GLint maxRenderbuffer = 0, maxTexture = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // The scene may be as large as the window, so the tightest limit counts: 8192 for
    // renderbuffers and 16384 for the rest gives 8192. A query that fails leaves its 0, and the
    // result is then 0.
    c.maxWidth = std::min({maxRenderbuffer, maxTexture, maxViewport[0]});
    c.maxHeight = std::min({maxRenderbuffer, maxTexture, maxViewport[1]});
    // glGetError() hands out one recorded error at a time, so it is called until none is left;
    // otherwise a failed query above would be blamed on some later call.
    while (glGetError() != GL_NO_ERROR) {
    }
    return c;
}

void Device::configure(const Quality& quality) {
    quality_ = quality;
    keepMediumPrecision(quality.mediumPrecision);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // A window without a depth buffer reports no attachment at all, and asking its size then is an error.
    GLint type = GL_NONE, bits = 0;
    // GL_DEPTH names the depth buffer of the default framebuffer, so this query is valid only
    // while framebuffer 0 is bound.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    windowDepth_ = bits > 0;
}

// Leaves share_ out on purpose: the question is whether a copy is paid at the whole scale, before
// any step down.
float Device::firstPaceStep() const {
    bool copied = samples_ > 0 || !windowDepth_ || renderScaleFor(quality_, windowWidth_, windowHeight_) < 1;
    return copied ? 1.0f : quality_.firstPaceStep;
}

Device::Size Device::beginScene(int width, int height) {
    windowWidth_ = std::max(width, 1);
    windowHeight_ = std::max(height, 1);
    float scale = renderScaleFor(quality_, windowWidth_, windowHeight_);
    if (share_ < 1) {
        // A scale of 0.8 at a share of 0.5 gives 0.4, unless kMinRenderScale is higher. A share of
        // 1 or more leaves the quality's scale alone.
        scale = std::max(scale * share_, kMinRenderScale);
    }
    // Rounded to the nearest pixel: a window 1001 wide at 0.5 gives 500.5, so 501. The floor of 1
    // keeps a tiny window from asking for an empty target.
    scene_ = {std::max(1, static_cast<int>(std::lround(windowWidth_ * scale))),
              std::max(1, static_cast<int>(std::lround(windowHeight_ * scale)))};
    // Judged on the rounded pixels, not on the scale: 1000 at 0.9996 rounds back to 1000 and
    // counts as unscaled, which spares the copy.
    scaled_ = scene_.width != windowWidth_ || scene_.height != windowHeight_;
    // maxSamples_ is 0 until configure() has run, which turns multisampling off. One sample is no
    // multisampling, so it is treated as 0 too.
    samples_ = std::min(quality_.samples, maxSamples_);
    if (samples_ <= 1) {
        samples_ = 0;
        multisampled_.release();
    }
    GLuint target = 0;
    if (samples_ > 0) {
        // Multisampled 3D views resolve into a plain target of the same size (GL ES blits out of
        // multisampled buffers only so), which then goes onto the window.
        if (multisampled_.ensure(scene_.width, scene_.height, samples_, true) &&
            plain_.ensure(scene_.width, scene_.height, 0, false)) {
            target = multisampled_.fbo;
        } else {
            // Draw without multisampling instead.
            multisampled_.release();
            samples_ = 0;
        }
    }
    // Decided after the multisampled attempt, since its failure sets samples_ to 0 and may still
    // let the scene go straight onto the window.
    onWindow_ = samples_ == 0 && !scaled_ && windowDepth_;
    if (onWindow_) {
        // Nothing to resolve or scale: no target to fill, and no copy of it onto the window.
        plain_.release();
    } else if (samples_ == 0) {
        if (plain_.ensure(scene_.width, scene_.height, 0, true)) {
            target = plain_.fbo;
        } else {
            // The last resort is the window at its full size, even without a depth buffer. The
            // sizes and flags are reset together so that the viewport below and endScene() agree
            // with it.
            plain_.release();
            scaled_ = false;
            scene_ = {windowWidth_, windowHeight_};
            onWindow_ = true;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, scene_.width, scene_.height);
    // glClear() obeys the scissor box and the depth mask, so both are reset first; a mask left off
    // by earlier drawing would keep the old depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.02f, 0.05f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return scene_;
}

void Device::endScene() {
    const GLenum depthOnly[] = {GL_DEPTH_ATTACHMENT};
    const GLenum everything[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    const GLenum windowDepth[] = {GL_DEPTH};
    if (onWindow_ && windowDepth_) {
        // The UI draws without depth: a tiled GPU need not write the window's depth to memory.
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, windowDepth);
    } else if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plain_.fbo);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // A tiled GPU need not write the samples back to memory.
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, everything);
    } else if (plain_.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, plain_.fbo);
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, depthOnly);
    }
    if (plain_.fbo) {
        // Both ways of filling plain_ end here. Linear filtering is needed only when the sizes
        // differ; at equal size nearest copies the pixels exactly.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, plain_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, windowWidth_, windowHeight_,
                          GL_COLOR_BUFFER_BIT, scaled_ ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth_, windowHeight_);
}

std::vector<std::uint8_t> Device::readWindow(int width, int height) const {
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are packed without padding, as `row` assumes: 3 pixels take 12 bytes, which an
    // alignment of 8 would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom-up: turned over in place.
    for (int y = 0; y < height / 2; ++y) {
        auto top = raw.begin() + static_cast<std::ptrdiff_t>(row) * y;
        auto bottom = raw.begin() + static_cast<std::ptrdiff_t>(row) * (height - 1 - y);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
    return raw;
}

// Waits for the fence of the call before, not for the one just made, so the GPU keeps one frame to
// work on. The first call has nothing to wait for, and a wait that times out drops its fence and
// goes on.
void Device::holdBackFrames() {
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The wait below passes no flush flag, so the new fence must be sent off here for the next
    // call to see it signalled.
    glFlush();
    if (lastFrame_) {
        glClientWaitSync(lastFrame_, 0, kFrameWaitNs);
        glDeleteSync(lastFrame_);
    }
    lastFrame_ = drawn;
}

void Device::finish() {
    glFinish();
}

} // namespace sw::gl
