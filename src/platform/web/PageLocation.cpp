/*
 * Asks the page's script for its location as one space-separated string, then splits it into
 * scheme, host and port.
 */
#include "platform/web/PageLocation.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace corvane::platform::web {

namespace {
// "scheme host port" of the page, or "" off a page.
EM_JS(char*, corvane_page_location, (), {
    var l = (typeof location !== "undefined") ? location : null;
    var s = l ? (l.protocol.replace(":", "") + " " + l.hostname + " " + l.port) : "";
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
}  // namespace

PageLocation PageLocation::Current() {
    char* raw = corvane_page_location();
    const std::string text = raw ? raw : "";
    // The script allocated the text with _malloc, so it is freed here once copied.
    std::free(raw);
    PageLocation here;
    const size_t a = text.find(' '), b = a == std::string::npos ? a : text.find(' ', a + 1);
    // Off a page the text is empty, so the result keeps its empty scheme and port 0.
    if (b == std::string::npos) return here;
    here.scheme_ = text.substr(0, a);
    here.host_ = text.substr(a + 1, b - a - 1);
    const std::string port = text.substr(b + 1);
    // An https page with an empty port gets 443, an http one 80; "8080" is taken as written.
    here.port_ = port.empty() ? (here.scheme_ == "https" ? 443 : 80) : std::atoi(port.c_str());
    return here;
}

}  // namespace corvane::platform::web
