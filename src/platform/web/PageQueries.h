// Questions the page's own script may put to the running program (the browser tests, a developer at
// the page's console): a name and a text argument, answered with text (JSON by convention), through
// the page function corvane_page_query(name, argument). The program registers what it answers.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/Engine.h"

extern "C" const char* corvane_page_query(const char* name, const char* argument);

namespace corvane::platform::web {

class PageQueries : public EngineSystem {
public:
    using Answer = std::function<std::string(const std::string& argument)>;

    // The running engine's queries (created on first use).
    static PageQueries& Get();

    void Set(const std::string& name, Answer answer) { answers_[name] = std::move(answer); }
    // The answer, or a JSON error naming the query when none is registered or it failed.
    std::string Ask(const std::string& name, const std::string& argument) const;

private:
    friend const char* ::corvane_page_query(const char*, const char*);
    std::map<std::string, Answer> answers_;
    std::string lastAnswer_;  // what the page reads, until its next question
};

}  // namespace corvane::platform::web
