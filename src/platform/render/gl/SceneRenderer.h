#pragma once
// Draws the 3D views of a scene: for every enabled camera by depth, its sky, the meshes it sees, the
// animated sea and the particles, into the camera's viewport of the bound framebuffer.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Mesh.h"
#include "platform/render/gl/Gl.h"

namespace sw {

class Scene;
class Camera;
class Environment;

// A viewport in framebuffer pixels, origin bottom-left as GL has it.
struct PixelRect {
    int x = 0, y = 0, w = 1, h = 1;
};

// The viewport of a camera's ViewRect (fractions, origin top-left) on a `width` x `height` target;
// never empty.
PixelRect viewportPixels(float x, float y, float w, float h, int width, int height);

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shaders and the sea grid; "" or what failed.
    std::string init();
    // Draws every camera of `scene` onto a target of `width` x `height` pixels. `seconds` drives the
    // waves; `uiScale` sizes the frames of corner views.
    void render(Scene& scene, double seconds, int width, int height, float uiScale, gl::Counters& counters);
    int camerasDrawn() const { return camerasDrawn_; }
    std::size_t cachedMeshes() const { return meshes_.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        bool indexed = false;
        // A bounding sphere in the mesh's own frame, for skipping what a view cannot see.
        Vec3 centre{};
        float radius = 0;
    };
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint at(const char* name);
    };
    struct Billboard {
        Vec3 position;
        float size;
        Color color;
        float distance;
    };
    struct View;

    const GpuMesh& upload(const MeshRef& mesh);
    void forgetDeadMeshes();
    void drawView(Scene& scene, const Camera& camera, const View& view, const Environment& env,
                  double seconds, gl::Counters& counters);
    void drawSky(const View& view, const Environment& env, gl::Counters& counters);
    void drawSea(const View& view, const Environment& env, double seconds, gl::Counters& counters);
    void drawParticles(Scene& scene, const View& view, const Environment& env, float fadeNear,
                       gl::Counters& counters);
    void setLighting(Program& p, const View& view, const Environment& env);

    Program mesh_, sea_, sky_, particles_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    GLuint seaVao_ = 0, seaVbo_ = 0, seaIbo_ = 0;
    GLsizei seaCount_ = 0;
    GLuint skyVao_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleData_;
    std::vector<Billboard> billboards_;
    int camerasDrawn_ = 0;
    int frames_ = 0;
};

} // namespace sw
