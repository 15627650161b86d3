#include "engine/render/gl/GlShaderProgram.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {
// The driver's message as one line: its own line breaks become "; ".
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "; ";
        else if (c != '\r')
            out += c;
    }
    return out.empty() ? "no message from the driver" : out;
}

template <class GetLength, class GetLog>
std::string infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) getLog(object, length, nullptr, text.data());
    return oneLine(text);
}
}  // namespace

GlShaderProgram::~GlShaderProgram() {
    // Nothing is deleted here: the context may be gone by now. The renderer
    // calls destroy() while its context is current.
}

GLuint GlShaderProgram::compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    if (!shader) {
        log("gl: program %s: cannot create a shader (GL error 0x%x)", name_.c_str(), glGetError());
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log("gl: program %s: the %s shader does not compile: %s", name_.c_str(),
            stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
            infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlShaderProgram::build(const std::string& name, const char* vertexSource,
                            const char* fragmentSource) {
    name_ = name;
    program_ = 0;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, ATTRIB_POSITION, "a_position");
    glBindAttribLocation(program, ATTRIB_TEXCOORD, "a_texCoord");
    glBindAttribLocation(program, ATTRIB_COLOR, "a_color");
    glLinkProgram(program);
    // The program keeps what it needs; the shader objects go with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log("gl: program %s does not link: %s", name_.c_str(),
            infoLog(program, glGetProgramiv, glGetProgramInfoLog).c_str());
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void GlShaderProgram::destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

GLint GlShaderProgram::uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace engine
