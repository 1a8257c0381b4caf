#pragma once
// Draws the canvases of the active scene over the 3D views, in Ui::visit order, in one batch of quads:
// images (tint, rotation, rounded corners, outlines, pictograms), text, slider fills, joysticks and the
// pressed look of buttons.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ui.h"
#include "platform/render/gl/Font.h"
#include "platform/render/gl/Gl.h"

namespace sw {

class Runtime;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the shader and uploads the font atlas; "" or what failed.
    std::string init(std::shared_ptr<const FontAtlas> font);
    // Lays out and draws every canvas onto a `width` x `height` target.
    void render(Runtime& runtime, int width, int height, gl::Counters& counters);
    int quads() const { return quads_; }

private:
    struct Quad {
        Rect rect;          // pixels
        Vec2 pivot;         // pixels, the centre of rotation
        float rotation = 0; // degrees clockwise
        float kind = 0;
        Color color, accent = Color::clear(), outlineColor = Color::clear();
        float radius = 0, outline = 0, extra = 0;
        float clipRight = 1e9f;
        // For glyphs: atlas uv corners.
        bool glyph = false;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    void push(const Quad& q);
    void drawText(const Text& text, const Rect& rect, Vec2 pivot, float rotation, float scale, float alpha);
    float measure(const FontFace& face, std::string_view line, float k) const;

    std::shared_ptr<const FontAtlas> font_;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
    GLint uScreen_ = -1, uAtlas_ = -1;
    std::vector<float> vertices_;
    int quads_ = 0;
};

} // namespace sw
