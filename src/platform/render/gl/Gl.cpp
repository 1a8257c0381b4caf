/*
 * Turns GLSL source into linked programs and sets the vertex and texture state the renderers
 * share. buildProgram() sends both stages through compile(), which first rewrites the source if
 * medium precision is off, then links them. A failed compile or link deletes the GL objects made
 * so far, fills `error` and returns 0; success leaves `error` untouched. Everything here needs a
 * current GL context.
 */
#include "platform/render/gl/Gl.h"

#include <vector>

namespace sw::gl {

namespace {

// Read at each compile, so a change leaves programs already built as they are.
bool keepMedium = true;

// The medium-precision header's defaults raised to high.
std::string raisedPrecision(std::string source) {
    // The semicolon limits the match to whole default statements: a variable that says mediump
    // itself keeps it. The replacement no longer matches, so searching again from the same place
    // ends.
    for (const char* type : {"float;", "int;"}) {
        const std::string medium = std::string("precision mediump ") + type;
        for (std::size_t at = source.find(medium); at != std::string::npos; at = source.find(medium, at)) {
            source.replace(at, medium.size(), std::string("precision highp ") + type);
        }
    }
    return source;
}

GLuint compile(GLenum type, const char* source, const char* name, std::string& error) {
    GLuint shader = glCreateShader(type);
    // Must outlive glShaderSource(), since `source` may point into it; GL copies the text there.
    const std::string raised = keepMedium ? std::string() : raisedPrecision(source);
    if (!keepMedium) {
        source = raised.c_str();
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and is 0 without a log; one zeroed char
        // at least keeps data() a valid string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

void keepMediumPrecision(bool keep) {
    keepMedium = keep;
}

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                    std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) {
        return 0;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Detached, the shaders are deleted at once: the linked program is all that draws, and a shader
    // left attached keeps its source and compiled form in the driver for the program's lifetime.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 1023 characters and its terminator.
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(name) + " program does not link: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void releaseCompiler() {
    glReleaseShaderCompiler();
}

// Sizes {3, 2, 4, 1} give a stride of 40 bytes and offsets 0, 12, 20 and 36. The layout is
// recorded in the bound vertex array, so bind that and the buffer first.
void packedFloatAttributes(std::initializer_list<GLint> sizes) {
    GLsizei stride = 0;
    for (GLint n : sizes) {
        stride += n * static_cast<GLsizei>(sizeof(float));
    }
    GLuint index = 0;
    std::size_t offset = 0;
    for (GLint n : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<std::size_t>(n) * sizeof(float);
        ++index;
    }
}

void linearClampedTexture() {
    // GL's default minifying filter wants mipmaps; without this a texture with one level would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void pixelTarget(GLuint texture, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Allocates storage only: the texels are undefined until something is drawn or copied in.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace sw::gl
