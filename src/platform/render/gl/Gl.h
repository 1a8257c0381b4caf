#pragma once
// OpenGL ES 3.0 for the renderer: the API header, shader programs and small owning wrappers. Only the
// window backend's .cpp files include this.

#include <GLES3/gl3.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace sw::gl {

// Whether the programs built from now on keep the medium precision their fragment shaders ask for
// (Quality::mediumPrecision), or are built at high precision instead. The device sets it.
void keepMediumPrecision(bool keep);

// A linked program, or 0 with the compiler's log in `error`.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                    std::string& error);
// Tells the driver that no program is being built for now: it may free what it keeps for compiling
// (Mesa: GLSL's built-in functions, several MiB). The next buildProgram() brings it back.
void releaseCompiler();

// Attributes 0, 1, ... of the bound vertex buffer as floats packed one after another, `sizes[i]` of them
// for attribute i.
void packedFloatAttributes(std::initializer_list<GLint> sizes);
// The bound 2D texture filtered linearly and clamped at its edges.
void linearClampedTexture();
// `texture` made an empty RGBA picture of `width` x `height` to draw into, read back on whole texels
// (nearest, clamped), so what is copied out is the very pixels that were drawn. Leaves no texture bound.
void pixelTarget(GLuint texture, int width, int height);

// Counts what one frame draws.
struct Counters {
    int drawCalls = 0;
    int triangles = 0;
    void draw(GLenum mode, GLsizei count) {
        ++drawCalls;
        triangles += mode == GL_TRIANGLES ? count / 3 : 0;
    }
};

// The GLSL ES 3.00 header every shader starts with.
#define SW_GLSL_HEADER "#version 300 es\nprecision highp float;\nprecision highp int;\n"
// The same for fragment shaders whose colours need no more than medium precision (a phone's GPU pays
// for high precision); what must stay precise, such as world positions, says highp itself.
#define SW_GLSL_HEADER_MEDIUM "#version 300 es\nprecision mediump float;\nprecision mediump int;\n"

} // namespace sw::gl
