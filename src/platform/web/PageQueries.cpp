/*
 * Answers questions from the page's script by looking up a registered function by name and
 * returning its text. The exported C function keeps that text in lastAnswer_, because the page
 * gets a bare pointer that must outlive the call.
 */
#include "platform/web/PageQueries.h"

#include <emscripten/emscripten.h>

#include <exception>

#include <nlohmann/json.hpp>

namespace corvane::platform::web {

PageQueries& PageQueries::Get() { return Engine::Get().System<PageQueries>(); }

std::string PageQueries::Ask(const std::string& name, const std::string& argument) const {
    auto it = answers_.find(name);
    if (it == answers_.end()) return nlohmann::json{{"error", "no query named " + name}}.dump();
    try {
        return it->second(argument);
    } catch (const std::exception& e) {
        // A std::exception becomes an error answer here, so it does not unwind through the C
        // function into the page.
        return nlohmann::json{{"error", std::string(name) + ": " + e.what()}}.dump();
    }
}

}  // namespace corvane::platform::web

// The page's side: the answer stays valid until the next question.
extern "C" EMSCRIPTEN_KEEPALIVE const char* corvane_page_query(const char* name, const char* argument) {
    using corvane::platform::Engine;
    if (!Engine::Current()) return "{\"error\":\"no game running\"}";
    auto& queries = corvane::platform::web::PageQueries::Get();
    queries.lastAnswer_ = queries.Ask(name ? name : "", argument ? argument : "");
    return queries.lastAnswer_.c_str();
}
