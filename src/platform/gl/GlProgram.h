// A linked GL shader program built from one vertex and one fragment body; the version line (GLSL ES
// 3.00 or desktop 3.30 core) is put in front to suit the context we got.
#pragma once
#include "platform/gl/GlApi.h"

#include <string>

namespace corvane::platform::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the compiler's words and returns false.
    bool Build(const char* name, const std::string& vertexBody, const std::string& fragmentBody);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }

    // "#version 300 es" + precision, or "#version 330 core", for the current context.
    static std::string Header();

private:
    GLuint id_ = 0;
};

}  // namespace corvane::platform::gl
