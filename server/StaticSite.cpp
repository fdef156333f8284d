/*
 * Answers a GET by mapping the request path to a real file under the root, choosing between the
 * plain bytes, a .gz neighbour and gzip made on the spot, and tagging the answer so the client can
 * revalidate it. The tag is settled from size and time before any content is read, so a 304 costs
 * neither a read nor a compression. Resolve makes the path checks first, and the later steps work
 * on the canonical path it returns. Gzip made on the spot is shared between requests through a map
 * under a lock, while the root is set in the constructor and only read afterwards.
 */
#include "server/StaticSite.h"

#include <zlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/FormDecoder.h"

namespace corvane::server {

namespace fs = std::filesystem;

namespace {

constexpr size_t kPackedLimit = 256u << 20;  // memory kept for files compressed on the fly
constexpr size_t kPackMin = 512;             // smaller files go out as they are

// An empty file gives an empty string: inserting an empty buffer sets the fail bit on out, but
// out.str() is still valid.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Gzip(const std::string& in) {
    z_stream zs{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own wrapper, which is what Content-Encoding gzip promises.
    if (deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
    // deflateBound gives the worst-case size, so the single Z_FINISH call below can complete
    // without a loop that grows the buffer.
    std::string out(deflateBound(&zs, uLong(in.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    // Frees the zlib state before the result is checked, so the throw below does not leak it.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("zlib could not compress");
    return out;
}

// Size and modification time in hex, inside the quotes an ETag requires: 1000 bytes give a tag
// that starts with "3e8-. The content is not read, so a change that keeps both size and time keeps
// the tag.
std::string EtagOf(const fs::path& p) {
    const auto size = fs::file_size(p);
    const auto mtime = fs::last_write_time(p).time_since_epoch().count();
    std::ostringstream s;
    s << '"' << std::hex << size << '-' << mtime << '"';
    return s.str();
}

// Takes the strings MediaType returns. application/octet-stream is also its answer for an unknown
// extension, so such files are compressed too; PNG, JPEG, MP3 and Ogg are left out because their
// formats are already compressed.
bool Compressible(const std::string& type) {
    return type.starts_with("text/") || type.starts_with("application/javascript") || type.starts_with("application/json") ||
           type == "application/wasm" || type == "image/svg+xml" || type == "application/octet-stream";
}

// If-None-Match lists the ETag (or is "*").
bool Matches(std::string_view ifNoneMatch, const std::string& etag) {
    if (ifNoneMatch.empty()) return false;
    if (ifNoneMatch == "*") return true;
    size_t at = 0;
    while (at < ifNoneMatch.size()) {
        size_t end = ifNoneMatch.find(',', at);
        if (end == std::string_view::npos) end = ifNoneMatch.size();
        std::string_view tag = ifNoneMatch.substr(at, end - at);
        while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
        while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
        // If-None-Match uses weak comparison, so W/"3e8-5" matches "3e8-5". A proxy may have
        // weakened the tag on the way.
        if (tag.starts_with("W/")) tag.remove_prefix(2);
        if (tag == etag) return true;
        at = end + 1;
    }
    return false;
}

HttpReply Refusal(int status, const char* text) { return HttpReply{status, std::string(text) + "\n", "text/plain; charset=utf-8"}; }

}  // namespace

StaticSite::StaticSite(const std::string& dir) {
    std::error_code ec;
    // The canonical root is absolute and free of links, which the prefix comparison in Resolve
    // relies on.
    root_ = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(root_)) throw std::runtime_error("--web: " + dir + " is not a folder");
}

bool StaticSite::HasFrontPage() const {
    // With an error code, a folder that has since vanished gives false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(root_ / "index.html", ec);
}

std::string StaticSite::MediaType(std::string_view ext) {
    static const std::map<std::string_view, const char*> types = {
        {".html", "text/html; charset=utf-8"},   {".htm", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"}, {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},           {".json", "application/json"},
        {".css", "text/css; charset=utf-8"},     {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},                   {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},                 {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},                {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},                   {".mp3", "audio/mpeg"},
        {".ttf", "font/ttf"},                    {".otf", "font/otf"},
        {".woff2", "font/woff2"},                {".data", "application/octet-stream"}};
    std::string lower;
    // Lowers ASCII letters only, independent of the locale, so ".JS" finds ".js".
    for (char c : ext) lower.push_back(char(c >= 'A' && c <= 'Z' ? c + 32 : c));
    auto it = types.find(lower);
    return it == types.end() ? "application/octet-stream" : it->second;
}

bool StaticSite::AcceptsGzip(std::string_view ae) {
    size_t at = 0;
    while (at < ae.size()) {
        size_t end = ae.find(',', at);
        if (end == std::string_view::npos) end = ae.size();
        std::string_view item = ae.substr(at, end - at);
        at = end + 1;
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        const size_t semi = item.find(';');
        std::string_view name = item.substr(0, semi);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        // Other codings are skipped; "*" stands for whichever coding the client did not name, so
        // it admits gzip.
        if (name != "gzip" && name != "x-gzip" && name != "*") continue;
        if (semi != std::string_view::npos) {
            std::string_view q = item.substr(semi + 1);
            while (!q.empty() && q.front() == ' ') q.remove_prefix(1);
            // A weight of zero means "not acceptable". Scanning from index 2, "q=0.000" holds
            // nothing but zeros and dots and is skipped, while "q=0.5" stops at the 5 and is
            // accepted.
            if (q.starts_with("q=0") && q.find_first_not_of("0.", 2) == std::string_view::npos) continue;
        }
        return true;
    }
    return false;
}

fs::path StaticSite::Resolve(std::string_view path) const {
    // Decoding comes first so that the checks below judge the same characters the file system will
    // get.
    auto decoded = FormDecoder::Unescape(path, false);
    if (!decoded || decoded->empty() || decoded->front() != '/') return {};
    std::string rel = decoded->substr(1);
    // A NUL would cut the name short in the system call, and a backslash is a separator on some
    // platforms, which the split at '/' would miss.
    if (rel.find('\0') != std::string::npos || rel.find('\\') != std::string::npos) return {};
    // Every segment a plain name: no "..", no ".", no hidden file, no empty segment inside.
    size_t start = 0;
    // A trailing slash passes: for "js/" the start moves to 3, the length, and the loop ends
    // before it sees an empty segment. "js//a.js" is refused at its empty middle segment.
    while (start < rel.size()) {
        size_t slash = rel.find('/', start);
        if (slash == std::string::npos) slash = rel.size();
        const std::string_view seg = std::string_view(rel).substr(start, slash - start);
        if (seg.empty() || seg.front() == '.') return {};
        start = slash + 1;
    }
    fs::path file = root_ / rel;
    std::error_code ec;
    // The root, a path ending in a slash and a folder named without one all lead to that folder's
    // index.html.
    if (rel.empty() || rel.back() == '/' || fs::is_directory(file, ec)) file /= "index.html";
    // canonical follows links and fails when the file does not exist, so a missing file ends in
    // the empty path here.
    const fs::path real = fs::canonical(file, ec);
    if (ec || !fs::is_regular_file(real, ec)) return {};
    // A link that leads out of the folder is not ours to serve.
    const std::string r = real.string(), base = root_.string() + "/";
    // The slash at the end of base matters: with the root /srv/web, the path /srv/web2/a.js would
    // otherwise pass as a match.
    if (r.compare(0, base.size(), base) != 0) return {};
    return real;
}

// The lock is held during compression too, so simultaneous requests for a new file compress it
// once, and the iterator stays valid until it is used again below. Other files wait meanwhile.
std::string StaticSite::Compressed(const fs::path& file, const std::string& etag, const std::string& body) {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = packed_.find(file.string());
    // The tag covers size and time, so an edited file misses here and is compressed anew.
    if (it != packed_.end() && it->second.etag == etag) return it->second.gz;
    std::string gz = Gzip(body);
    if (it != packed_.end()) {
        // The outdated copy leaves the total before the new one is measured against the limit;
        // otherwise the file would count twice.
        packedBytes_ -= it->second.gz.size();
        packed_.erase(it);
    }
    // Without room the result is still returned but not kept, so that file is compressed again on
    // its next request. Nothing else is evicted to make room.
    if (packedBytes_ + gz.size() <= kPackedLimit) {
        packedBytes_ += gz.size();
        packed_[file.string()] = Packed{etag, gz};
    }
    return gz;
}

HttpReply StaticSite::Serve(const HttpRequestView& req) {
    if (req.method != "GET") {
        HttpReply r = Refusal(405, "only GET");
        // HTTP requires a 405 to list the permitted methods.
        r.headers.emplace_back("Allow", "GET");
        return r;
    }
    const fs::path file = Resolve(req.path);
    if (file.empty()) return Refusal(404, "not found");
    // Taken from the requested file, not from the .gz, so app.js.gz still goes out as JavaScript.
    const std::string type = MediaType(file.extension().string());
    const bool gzip = AcceptsGzip(req.acceptEncoding);
    fs::path source = file;
    bool precompressed = false;
    std::error_code ec;
    if (gzip) {
        fs::path gz = file;
        gz += ".gz";
        // A .gz older than its original is ignored, since it may hold the previous content; equal
        // times count as current.
        if (fs::is_regular_file(gz, ec) && fs::last_write_time(gz, ec) >= fs::last_write_time(file, ec)) {
            source = gz;
            precompressed = true;
        }
    }
    std::string etag = EtagOf(source);
    const bool packOnTheFly = gzip && !precompressed && Compressible(type) && fs::file_size(file) >= kPackMin;
    const bool encoded = precompressed || packOnTheFly;
    // Goes in before the closing quote: "3e8-5" becomes "3e8-5-gz". The plain and the gzipped form
    // differ in bytes and so need different tags.
    if (encoded) etag.insert(etag.size() - 1, "-gz");
    HttpReply reply{200, "", type};
    reply.headers.emplace_back("ETag", etag);
    reply.headers.emplace_back("Cache-Control", "no-cache");  // names carry no version: always revalidate
    // Tells caches to keep the two forms apart, so a client without gzip is not handed the
    // compressed one.
    reply.headers.emplace_back("Vary", "Accept-Encoding");
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // The 304 leaves with the tag and caching headers but an empty body, and without
    // Content-Encoding.
    if (Matches(req.ifNoneMatch, etag)) {
        reply.status = 304;
        return reply;
    }
    if (encoded) reply.headers.emplace_back("Content-Encoding", "gzip");
    reply.body = precompressed ? ReadFile(source) : packOnTheFly ? Compressed(file, etag, ReadFile(file)) : ReadFile(file);
    return reply;
}

}  // namespace corvane::server
