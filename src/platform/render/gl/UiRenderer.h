#pragma once
// Draws a UiDrawList with OpenGL ES 3.0 over the 3D views: its quads in batches, each batch through
// one of three small programs (plain shapes and soft shadows, glyphs, pictograms).

#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/Gl.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"

namespace sw {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the shaders, uploads the font atlas and runs each program once; "" or what failed.
    std::string init(std::shared_ptr<const FontAtlas> font);
    const FontAtlas* font() const { return font_.get(); }
    // Batches `list` and draws it onto a `width` x `height` target.
    void draw(UiDrawList& list, int width, int height, gl::Counters& counters);
    int quads() const { return quads_; }
    // The programs' groups of primitives, for batchUiDraws().
    static const UiGroups& groups();

private:
    void push(const UiQuad& q);

    std::shared_ptr<const FontAtlas> font_;
    GLuint programs_[3] = {};
    GLint uScreen_[3] = {-1, -1, -1};
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    std::vector<float> vertices_;
    int quads_ = 0;
};

} // namespace sw
