#pragma once
// Draws a UiDrawList with OpenGL ES 3.0 over the 3D views: its quads in batches, each batch through
// one of four small programs (plain shapes and soft shadows, glows and sweeps, glyphs, pictures). Pictograms are drawn
// once, at the size and in the colours they are shown, into a picture atlas, and copied from there
// in every frame after: their shader is long, and a software rasteriser runs all of a shader's
// branches for every pixel unless the branch is the same for the whole draw.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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
    // Pictograms the last draw drew into the picture atlas (those it had not kept from before).
    int picturesDrawn() const { return picturesDrawn_; }
    // The programs' groups of primitives, for batchUiDraws().
    static const UiGroups& groups();

private:
    // One pictogram as shown: kind, colours and size in quarter pixels.
    struct PictureKey {
        std::uint8_t sprite = 0;
        bool accented = false;
        std::uint32_t colour = 0, accent = 0;
        std::uint16_t halfWidth = 0, halfHeight = 0;
        bool operator==(const PictureKey&) const = default;
    };
    struct PictureKeyHash {
        std::size_t operator()(const PictureKey& k) const;
    };
    // Its place in the atlas, in pixels from the top left.
    struct Cell {
        int x = 0, y = 0, w = 0, h = 0;
    };
    static PictureKey keyOf(const UiQuad& q);
    void push(const UiQuad& q);
    void pushPicture(const UiQuad& q, const Cell& cell);
    // Finds or draws every pictogram of `list` into the atlas.
    void preparePictures(const UiDrawList& list, gl::Counters& counters);
    bool place(int w, int h, Cell& cell);
    bool makeAtlas(int size);
    void bakePictures(gl::Counters& counters);

    std::shared_ptr<const FontAtlas> font_;
    GLuint programs_[4] = {};
    GLint uScreen_[4] = {-1, -1, -1, -1};
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    std::vector<float> vertices_;
    int quads_ = 0;

    // The picture atlas, shelf-packed, and the program that draws pictograms into it.
    GLuint bake_ = 0, pictures_ = 0, picturesFbo_ = 0;
    GLint bakeScreen_ = -1, bakeKind_ = -1;
    int atlasSize_ = 0, shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<PictureKey, Cell, PictureKeyHash> cells_;
    std::vector<std::pair<PictureKey, Cell>> pending_;
    int picturesDrawn_ = 0;
};

} // namespace sw
