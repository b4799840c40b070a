#pragma once

#include <epoxy/gl.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/engine/math.h"

namespace rt {

// One linked GLSL program (vertex + fragment). Compile or link errors throw std::runtime_error with
// the driver's log, naming the program. Uniform locations are looked up once by the owner, so the
// per-draw path only sets values.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    // -1 when the program has no such active uniform (setting -1 is a no-op in GL).
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    static void Set(GLint location, float value) { glUniform1f(location, value); }
    static void Set(GLint location, int value) { glUniform1i(location, value); }
    static void Set(GLint location, const Vector2& value) { glUniform2f(location, value.x, value.y); }
    static void Set(GLint location, const Vector3& value) {
        glUniform3f(location, value.x, value.y, value.z);
    }
    static void Set(GLint location, const Color& value) {
        glUniform4f(location, value.r, value.g, value.b, value.a);
    }
    static void Set(GLint location, const Matrix4& value);
    static void Set(GLint location, const glm::mat3& value);

private:
    GLuint id_ = 0;
};

// `source` with a `#define NAME VALUE` line per switch after its #version line. Programs come in
// variants fixed at compile time rather than branching on uniforms, since llvmpipe (and many GPUs)
// pay for both sides of a branch.
std::string WithDefines(const char* source, std::initializer_list<std::pair<const char*, int>> defines);

}  // namespace rt
