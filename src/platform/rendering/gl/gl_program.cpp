/*
 * Builds a GL program from two shader sources and owns its name. The constructor compiles both
 * stages, links them and throws on failure, freeing whatever it had created up to then. Moving
 * hands the name over and leaves 0 behind, the value that means no program.
 */
#include "platform/rendering/gl/gl_program.h"

#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>
#include <utility>

namespace rt {

namespace {

GLuint Compile(const char* programName, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one character is kept, so log.data() points at real storage even when the
        // driver reports no log.
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("GL program \"{0}\": {1} shader does not compile: {2}",
                                             programName, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                             log));
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // The vertex shader is a bare GL name with no owner, so a failing fragment stage has to delete
    // it before the exception leaves.
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        // A constructor that throws never gets its destructor run, so the program is deleted by
        // hand.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error(fmt::format("GL program \"{0}\" does not link: {1}", name, log));
    }
}

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this test, assigning a program to itself would delete the name it is about to keep.
    if (this != &other) {
        if (id_ != 0) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// GLSL wants #version ahead of everything but comments and blank space, so the switches go in
// after the first line: {"MODE", 1} becomes "#define MODE 1" on the second line. The source must
// therefore start with its #version line.
std::string WithDefines(const char* source, std::initializer_list<std::pair<const char*, int>> defines) {
    std::string text(source);
    const std::size_t afterVersion = text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1;
    std::string lines;
    for (const auto& [name, value] : defines) lines += fmt::format("#define {0} {1}\n", name, value);
    text.insert(afterVersion, lines);
    return text;
}

void GlProgram::Set(GLint location, const Matrix4& value) {
    // glm stores matrices by column, as GL reads them, hence no transpose. Like the other Set
    // overloads, this writes to the program in use, so Use must come first.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void GlProgram::Set(GLint location, const glm::mat3& value) {
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace rt
