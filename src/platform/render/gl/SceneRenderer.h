#pragma once
// Draws a RenderList with OpenGL ES 3.0: for every camera view, its sun's shadow map when it has one,
// its sky, its meshes (a batch of the same mesh as one instanced draw), the animated sea and the
// particles, into the view's viewport of the bound target. What to draw is decided by buildRenderList(); this
// only draws it.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Mesh.h"
#include "platform/render/RenderList.h"
#include "platform/render/gl/Gl.h"

namespace sw {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shaders and the sea grids and runs each program once, so that the driver has compiled
    // what the menu's first frame draws before it (the rest in the second frame); "" or what failed.
    std::string init();
    // Draws every camera view of `list` onto the bound target.
    void draw(const RenderList& list, gl::Counters& counters);
    // Whether a kept view's picture is drawn again at `seconds` (RenderTarget::redrawsPicture): it has
    // none yet, or one for another size, turn or scale, or it slid past its margin, or its time came.
    bool redrawsPicture(const CameraView& view, double seconds) const;

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        GLenum indexType = 0;
    };
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint at(const char* name);
    };
    // A sea grid's mesh and its buffers, and a buffer for a frame's own choice and order of its blocks.
    struct SeaGrid {
        GLuint vao = 0, vbo = 0, frameIbo = 0;
        SeaMesh mesh;
    };

    // A kept view's picture (CameraView::refreshRate): its target, and when and through which view
    // it was drawn.
    struct KeptPicture {
        std::uint64_t camera = 0;
        // Drawn into `fbo`'s colour and depth, then copied into `texture`, which is only ever read.
        GLuint fbo = 0, colour = 0, depth = 0, texture = 0;
        int width = 0, height = 0;
        // When it was drawn, through which view, and when its camera was last among the views.
        double drawnAt = 0;
        Mat4 viewProj;
        double seenAt = 0;
    };

    const GpuMesh& upload(const MeshRef& mesh);
    void release(GpuMesh& m);
    void forgetDeadMeshes();
    // Clears the viewport set for `view` to what it starts as.
    void clearView(const CameraView& view, const Lighting& light);
    void drawView(const CameraView& view, const RenderList& list, gl::Counters& counters);
    // A kept view: its picture drawn again when due, then copied into its viewport of `framebuffer`.
    void drawKept(const CameraView& view, const RenderList& list, GLuint framebuffer, gl::Counters& counters);
    // Where `view`'s viewport corner lies in `k`'s picture.
    static std::pair<int, int> cornerIn(const KeptPicture& k, const CameraView& view);
    // Makes `k`'s target `width` x `height`; false when the driver cannot.
    bool pictureTarget(KeptPicture& k, int width, int height);
    void releasePicture(KeptPicture& k);
    void drawSky(const CameraView& view, const Lighting& light, double seconds, gl::Counters& counters);
    void drawMeshes(const CameraView& view, const std::vector<MeshDraw>& draws,
                    const std::vector<MeshBatch>& batches, gl::Counters& counters);
    // The program that draws the view's meshes (the one that cuts near the lens when it has a
    // clearance), in use and told the clearance.
    Program& meshProgram(const CameraView& view);
    // Each batch as one instanced draw with the bound program; `unlit` is its uniform (or -1).
    void drawInstances(const std::vector<MeshDraw>& draws, const std::vector<MeshBatch>& batches, GLint unlit,
                       gl::Counters& counters);
    // Renders the view's shadow map into its depth texture; false when the driver cannot.
    bool drawShadowMap(const ShadowMapDraw& map, gl::Counters& counters);
    bool shadowTarget(int size);
    // Points program `p`'s shadow lookup (a variant that has one) at the map just drawn, if any.
    void setShadowLookup(Program& p, const ShadowMapDraw* map);
    // Puts the sea program `p` in use and gives it the view's water, light and (with `foam`) wakes and
    // beaches.
    void seaUniforms(Program& p, const CameraView& view, const RenderList& list, bool foam);
    void drawSea(const CameraView& view, const RenderList& list, gl::Counters& counters);
    void drawParticles(const CameraView& view, const Lighting& light, gl::Counters& counters);
    void drawShadows(const CameraView& view, const Lighting& light, gl::Counters& counters);
    void drawBillboards(const std::vector<BillboardDraw>& billboards, gl::Counters& counters);
    void setLighting(Program& p, const CameraView& view, const Lighting& light);
    void buildSea(SeaDetail detail);
    // Builds the mesh and sea programs with or without the sun's shadow map; "" or what failed.
    std::string buildVariants(bool map);
    // The shadow map's variants and the program that draws the map, built if they are not yet; false if
    // they cannot be.
    bool shadowPrograms();
    enum class WarmUp { FirstFrame, Rest };
    void warmUp(WarmUp stage);

    // By [near cut][sun's shadow map], and by [foam][sun's shadow map].
    Program mesh_[2][2], sea_[2][2];
    // The variants with the sun's shadow map are built when a view first has one: most runs never do.
    enum class Variants { None, Built, Failed };
    Variants mapVariants_ = Variants::None;
    Program sky_, particles_, shadow_, depth_, picture_;
    std::vector<KeptPicture> pictures_;
    // By shapeOf(): one copy of meshes built alike.
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    SeaGrid seas_[2];
    GLuint skyVao_ = 0;
    GLuint instanceVbo_ = 0;
    std::vector<float> instanceData_;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint shadowVao_ = 0, shadowVbo_ = 0;
    std::vector<float> shadowData_;
    // The sun's depths (on texture unit 1, where the lit programs look them up) and their target.
    GLuint shadowTexture_ = 0, shadowFbo_ = 0;
    int shadowSize_ = 0;
    // The view being drawn has a shadow map ready.
    const ShadowMapDraw* shadowMap_ = nullptr;
    std::vector<float> particleData_;
    std::vector<MeshBatch> singles_;
    std::vector<std::uint8_t> seaBlocks_;
    std::vector<std::uint16_t> seaOrder_;
    int frames_ = 0;
    // Frames to draw before the rest of the warm-up runs, at the start of the last of them (0: done).
    int framesBeforeRest_ = 0;
};

} // namespace sw
