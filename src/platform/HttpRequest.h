// One web request as the game holds it (a shared handle a routine can co_await), its result kinds,
// and the URL-encoded form a POST carries. Requests are made and driven by HttpClient.
//
//   auto req = HttpClient::Get().Post(url, form);
//   co_await req;                                  // resumes once req->IsDone()
//   if (req->result() != HttpResult::Success) Debug::Log(" error:" + req->error());
//
// error() is empty exactly when the result is Success, so "did the client report an error text" and
// "did it succeed" are the same test.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::platform {

class HttpClient;
class Texture;

enum class HttpResult {
    InProgress,
    Success,
    ConnectionError,      // no reply: refused, unreachable, DNS, TLS, timeout, aborted
    ProtocolError,        // the server replied with a status of 400 or more
    DataProcessingError,  // the reply arrived but could not be turned into what was asked (an image)
};
const char* HttpResultName(HttpResult r);

// application/x-www-form-urlencoded: letters, digits and "-_.~" stay, a space becomes '+', every
// other byte becomes %XX (upper-case hex). Also the safe way to put a value into a query string.
std::string UrlEncode(std::string_view s);
// The reverse ('+' is a space); a malformed escape is kept as written.
std::string UrlDecode(std::string_view s);

// The fields of a form POST, in the order they were added.
class WWWForm {
public:
    void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    void AddField(std::string name, int value) { AddField(std::move(name), std::to_string(value)); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    std::string Encode() const;  // "a=1&b=x+y"

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

class HttpRequest {
public:
    enum class Kind { Get, Post, Texture };

    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }
    const char* method() const { return kind_ == Kind::Post ? "POST" : "GET"; }

    bool IsDone() const { return result_ != HttpResult::InProgress; }
    HttpResult result() const { return result_; }
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }  // 0 when no reply came
    const std::string& text() const { return body_; }     // the reply body (UTF-8 by convention)
    const std::string& data() const { return body_; }     // the same bytes
    size_t downloadedBytes() const { return body_.size(); }
    // Texture requests: the decoded image once the result is Success.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Ends the request now as a ConnectionError ("Request aborted"); its completion callback does not
    // run. Nothing happens if it is already done.
    void Abort();

private:
    friend class HttpClient;
    HttpRequest(Kind k, std::string url) : kind_(k), url_(std::move(url)) {}
    void Finish(HttpResult r, std::string error);

    Kind kind_;
    std::string url_;
    int maxTextureSide_ = 0;  // texture requests: the largest width or height taken (0: any)
    HttpResult result_ = HttpResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::string statusLine_;  // "HTTP/1.1 404 Not Found" of the last reply
    std::string body_;
    std::shared_ptr<Texture> texture_;
    std::function<void(HttpRequest&)> onComplete_;
    HttpClient* client_ = nullptr;  // while in flight
};

using HttpRequestRef = std::shared_ptr<HttpRequest>;

}  // namespace corvane::platform
