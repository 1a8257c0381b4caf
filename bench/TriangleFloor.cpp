// The memory floor of drawing anything at all on this machine's OpenGL ES: a window made as the game
// makes its own (SDL's offscreen driver when asked, an ES 3.0 context with a 24-bit depth buffer), one
// triangle drawn each frame, and the most memory the process owns (RssAnon: resident pages that belong
// to no file, so not the GL driver's shared code) at the start of a frame, printed in the form
// `--timings` prints it. What the game owns above this figure is the game's own.
//
//   SDL_VIDEODRIVER=offscreen build/release/triangle-floor [--size WxH] [--frames N]
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// RssAnon of this process in MiB, or -1 when /proc cannot say.
double ownedMiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) {
        return -1;
    }
    char line[256];
    double mib = -1;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long kib = 0;
        if (std::sscanf(line, "RssAnon: %lu kB", &kib) == 1) {
            mib = static_cast<double>(kib) / 1024.0;
            break;
        }
    }
    std::fclose(f);
    return mib;
}

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720;
    long frames = 120;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            continue;
        }
        if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::strtol(argv[i + 1], nullptr, 10);
            continue;
        }
        std::fprintf(stderr, "usage: triangle-floor [--size WxH] [--frames N]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("triangle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL ES 3.0 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, "#version 300 es\n"
                                                      "const vec2 corner[3] = vec2[3](vec2(-0.5, -0.5), "
                                                      "vec2(0.5, -0.5), vec2(0.0, 0.5));\n"
                                                      "void main() { gl_Position = vec4(corner[gl_VertexID], "
                                                      "0.0, 1.0); }\n"));
    glAttachShader(program,
                   compile(GL_FRAGMENT_SHADER, "#version 300 es\n"
                                               "precision mediump float;\n"
                                               "out vec4 colour;\n"
                                               "void main() { colour = vec4(1.0, 0.6, 0.2, 1.0); }\n"));
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "the triangle's program did not link\n");
        return 1;
    }
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);

    double peak = 0;
    GLsync lastFrame = nullptr;
    for (long frame = 0; frame < frames; ++frame) {
        peak = std::max(peak, ownedMiB());
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glViewport(0, 0, width, height);
        glClearColor(0.1f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // As the game paces an offscreen surface: at most one frame waits while the next is drawn, or
        // a software rasteriser queues frame after frame with every buffer they hold.
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        if (lastFrame) {
            glClientWaitSync(lastFrame, 0, GL_TIMEOUT_IGNORED);
            glDeleteSync(lastFrame);
        }
        lastFrame = drawn;
        SDL_GL_SwapWindow(window);
    }
    glFinish();
    std::printf("triangle floor at %dx%d: %ld frames, private %.1f MiB\n", width, height, frames, peak);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
