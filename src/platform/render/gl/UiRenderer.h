#pragma once
// Draws a UiDrawList with OpenGL ES 3.0 over the 3D views: its quads in batches, each batch through
// one of five small programs (plain shapes and soft shadows, glows and sweeps, rings and diamonds,
// glyphs, pictures).
// Pictograms are painted once, by the game's painters on the CPU, at the size and in the colours they
// are shown, into a picture atlas, and copied from there in every frame after. A text run that shows
// the same in two frames running is drawn once into an atlas of its own and copied from there too.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/Gl.h"
#include "platform/ui/Font.h"
#include "platform/ui/PictogramImage.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiLayerSplit.h"

namespace sw {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the shaders (the still layer's only when it is layered, see setLayered()), uploads the font
    // atlas and runs each program once; "" or what failed.
    std::string init(std::shared_ptr<const FontAtlas> font);
    const FontAtlas* font() const { return font_.get(); }
    // Draws `list` onto the bound `width` x `height` target: the quads that have stayed the same for a
    // while from the still layer (UiLayerSplit), drawn again first when they changed, then the rest.
    void draw(UiDrawList& list, int width, int height, gl::Counters& counters);
    // Quads the last draw drew (those of the still layer only when it was drawn again).
    int quads() const { return quads_; }
    // The last draw drew the still layer again.
    bool layerDrawn() const { return layerDrawn_; }
    // Whether the still parts go into a layer at all (Quality::uiLayer); without it every quad is
    // drawn every frame. Set before init(), it says whether the layer's program is built at all.
    void setLayered(bool layered) { layered_ = layered; }
    // Pictograms the last draw painted into the picture atlas (those it had not kept from before).
    int picturesDrawn() const { return picturesDrawn_; }
    // Text runs the last draw drew into the text atlas.
    int textsDrawn() const { return textsDrawn_; }
    // The programs' groups of primitives, for batchUiDraws().
    static const UiGroups& groups();

private:
    // Cells shelf-packed into a square atlas, top row first, a pixel of gutter around each.
    struct Shelves {
        int size = 0, x = 0, y = 0, height = 0;
        void reset(int atlasSize);
        // The top left of a free `w` x `h` cell; false when the atlas is full.
        bool place(int w, int h, int& cellX, int& cellY);
    };
    // One pictogram as shown: its painter, colours and size in quarter pixels.
    struct PictureKey {
        PictogramPainter paint = nullptr;
        bool accented = false;
        std::uint32_t colour = 0, accent = 0;
        std::uint16_t halfWidth = 0, halfHeight = 0;
        bool operator==(const PictureKey&) const = default;
    };
    struct PictureKeyHash {
        std::size_t operator()(const PictureKey& k) const;
    };
    // Its place in the atlas, in pixels from the top left, and the part of it that is not clear.
    struct Cell {
        int x = 0, y = 0, w = 0, h = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    static PictureKey keyOf(const UiQuad& q);
    void push(const UiQuad& q);
    // Batches and draws `list`'s quads onto the bound target.
    void drawQuads(UiDrawList& list, int width, int height, gl::Counters& counters);
    // Draws this frame's still quads into the layer and works out the tiles that show it; false when
    // the layer cannot be drawn into.
    bool drawLayer(const UiDrawList& list, int width, int height, gl::Counters& counters);
    void compositeLayer(gl::Counters& counters);
    // The program that copies the layer onto the screen; false, with what failed in `error`, if it
    // cannot be built.
    bool buildLayerProgram(std::string& error);
    void pushPicture(const UiQuad& q, const Cell& cell);
    // Finds or paints every pictogram of `list` into the atlas.
    void preparePictures(const UiDrawList& list);
    bool place(int w, int h, Cell& cell);
    // Makes `texture` an empty `size` x `size` premultiplied atlas, filtered, drawn into through `fbo`,
    // its cells all free; false when it cannot be drawn into.
    static bool resetAtlas(GLuint& texture, GLuint& fbo, Shelves& shelves, int size);
    bool makeAtlas(int size);
    void paintPictures();
    // Decides which of `list`'s text runs are copied from the text atlas this frame, drawing into it
    // those that have just become steady.
    void prepareTexts(const UiDrawList& list, gl::Counters& counters);
    bool makeTextAtlas(int size);
    // Adds to part_ the quads of `list` whose `select` entry is `wanted` (every quad without one), a
    // copied text run as its copy.
    void gather(const UiDrawList& list, const std::vector<std::uint8_t>* select, std::uint8_t wanted);
    void pushCopy(const UiQuad& q);

    std::shared_ptr<const FontAtlas> font_;
    GLuint programs_[5] = {};
    GLint uScreen_[5] = {-1, -1, -1, -1, -1};
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    std::vector<float> vertices_;
    std::vector<GLint> starts_;
    int quads_ = 0;

    // The picture atlas, and a sampler that reads it without filtering (for pictures not turned).
    GLuint pictures_ = 0, picturesFbo_ = 0, nearest_ = 0;
    Shelves shelves_;
    std::unordered_map<PictureKey, Cell, PictureKeyHash> cells_;
    // Cells placed this frame and not painted yet.
    std::vector<PictureKey> pending_;
    PictogramImage image_;
    int picturesDrawn_ = 0;

    // The text atlas (premultiplied, as drawn onto the screen): a run's cell holds its picture top row
    // first, at its place's fraction of a pixel and with the same even and odd rows and columns as on
    // the screen, so that the glyph program's smoothing comes out the same. Runs are known by a hash
    // of their quads about their picture's top left.
    struct TextCell {
        int x = 0, y = 0, w = 0, h = 0;
    };
    GLuint texts_ = 0, textsFbo_ = 0;
    int textsDrawn_ = 0;
    Shelves textShelves_;
    std::unordered_map<std::uint64_t, TextCell> textCells_;
    // The runs shown in the last draw and in this one, sorted.
    std::vector<std::uint64_t> textsBefore_, textsNow_;
    // By quad of the list being drawn: the copy standing for the run that starts there, or -1.
    std::vector<int> copyAt_;
    std::vector<UiQuad> copies_;
    std::vector<std::size_t> copied_;
    UiDrawList textPart_;

    // The still layer: a premultiplied texture of the target's size, the tiles that show it (position
    // and texture coordinates, four floats a vertex) and the program that copies them.
    UiLayerSplit layer_;
    UiDrawList part_;
    GLuint layerTexture_ = 0, layerFbo_ = 0, layerProgram_ = 0, layerVao_ = 0, layerVbo_ = 0;
    GLint layerScreen_ = -1;
    int layerWidth_ = 0, layerHeight_ = 0;
    bool layerComplete_ = false, layerDrawn_ = false, layered_ = true;
    std::vector<std::uint8_t> tiles_;
    std::vector<float> layerVertices_;
};

} // namespace sw
