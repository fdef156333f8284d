/*
 * Turns two shader bodies into one linked GL program. Build puts the same header before both,
 * compiles them through Compile and links the results, keeping only the program's name. When a
 * stage fails, the log is written out, the GL objects made by then are deleted and Build returns
 * false.
 */
#include "platform/gl/GlProgram.h"

#include <vector>

#include "platform/Log.h"

namespace corvane::platform::gl {

namespace {
GLuint Compile(const char* name, GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> log(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Debug::LogError(std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Header() {
#if defined(__EMSCRIPTEN__)
    const bool desktop = false;
#else
    const bool desktop = epoxy_is_desktop_gl();
#endif
    // The version must be the first line of the source. GLSL ES fragment shaders have no default
    // precision for floats, so that header sets one.
    return desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

bool GlProgram::Build(const char* name, const std::string& vertexBody, const std::string& fragmentBody) {
    const std::string head = Header();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, head + vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, head + fragmentBody);
    // Both stages are compiled before this test, so errors in both are logged in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // GL only marks an attached shader for deletion; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        Debug::LogError(std::string("shader ") + name + " does not link: " + log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace corvane::platform::gl
