#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace engine {

// One linked GL program made of a vertex and a fragment shader. A failed
// compile or link is logged in one line naming the program, the stage and the
// driver's own message; the program is then invalid and draws nothing.
class GlShaderProgram {
public:
    // Attribute slots every program of the renderer binds before linking.
    static constexpr GLuint ATTRIB_POSITION = 0, ATTRIB_TEXCOORD = 1, ATTRIB_COLOR = 2;

    GlShaderProgram() = default;
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;
    ~GlShaderProgram();

    // Compiles and links in the current context; false (and logged) on failure.
    // Whatever this object held before belongs to a lost context and is
    // forgotten, not deleted.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Deletes the program in the current context.
    void destroy();

    bool valid() const { return program_ != 0; }
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const;
    const std::string& name() const { return name_; }

private:
    GLuint compile(GLenum stage, const char* source);

    std::string name_;
    GLuint program_ = 0;
};

}  // namespace engine
