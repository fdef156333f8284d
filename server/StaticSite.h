// A folder of web pages (a built browser game: its .html, .js, .wasm and data files) served read-only:
// the right media types, an ETag on every file with revalidation (304), gzip where the client takes it
// (a precompressed FILE.gz beside the file when there is one, else compressed once and kept), and no
// way out of the folder (no "..", no escaping link, no hidden files).
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/HttpService.h"

namespace corvane::server {

class StaticSite {
public:
    // Throws when `dir` is not a folder.
    explicit StaticSite(const std::string& dir);

    HttpReply Serve(const HttpRequestView& req);
    // Whether the folder still holds its front page (what a health check of the web port asks).
    bool HasFrontPage() const;

    static std::string MediaType(std::string_view extension);
    static bool AcceptsGzip(std::string_view acceptEncoding);

private:
    // The file a request path names inside the folder, or "" when it names none we serve.
    std::filesystem::path Resolve(std::string_view path) const;
    std::string Compressed(const std::filesystem::path& file, const std::string& etag, const std::string& body);

    std::filesystem::path root_;
    std::mutex mu_;
    struct Packed {
        std::string etag;
        std::string gz;
    };
    std::map<std::string, Packed> packed_;  // files compressed on the fly, by path
    size_t packedBytes_ = 0;
};

}  // namespace corvane::server
