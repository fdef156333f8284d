/*
 * Gives requests their final state and encodes form data for the wire. Finish keeps the result and
 * its error text in step, while Abort leaves the work to the client that is running the transfer.
 * WWWForm::Encode builds a body out of UrlEncode, and UrlDecode undoes that encoding.
 */
#include "platform/HttpRequest.h"

#include "platform/HttpClient.h"

namespace corvane::platform {

const char* HttpResultName(HttpResult r) {
    switch (r) {
        case HttpResult::InProgress: return "InProgress";
        case HttpResult::Success: return "Success";
        case HttpResult::ConnectionError: return "ConnectionError";
        case HttpResult::ProtocolError: return "ProtocolError";
        case HttpResult::DataProcessingError: return "DataProcessingError";
    }
    return "InProgress";
}

// --- request and form ------------------------------------------------------------------------------------------

void HttpRequest::Finish(HttpResult r, std::string error) {
    result_ = r;
    error_ = std::move(error);
    if (r == HttpResult::Success) error_.clear();
    else if (error_.empty()) error_ = HttpResultName(r);  // failures always carry a text
}

void HttpRequest::Abort() {
    // The null test comes first because client_ is set only while in flight; a second Abort on a
    // finished request does nothing.
    if (client_ && !IsDone()) client_->Abort(*this, "Request aborted");
}

std::string UrlEncode(std::string_view s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Only a first guess: 10 bytes reserve 19, but 10 bytes that all need escaping take 30 and the
    // string grows.
    out.reserve(s.size() * 3 / 2 + 4);
    // Unsigned matters: a negative char would make c >> 4 index before kHex. Byte 0xE9 gives 14
    // and 9, so "%E9".
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(char(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string UrlDecode(std::string_view s) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            // Needs two more characters after the '%', so "%41" becomes 'A' (4 * 16 + 1 = 65)
            // while a trailing "%4" is copied as it is.
            out.push_back(' ');
        } else if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out.push_back(char(hex(s[i + 1]) * 16 + hex(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::string WWWForm::Encode() const {
    std::string out;
    for (const auto& [k, v] : fields_) {
        // Every field writes at least '=', so a non-empty out reliably means an earlier field
        // exists, even one with an empty name and value.
        if (!out.empty()) out.push_back('&');
        out += UrlEncode(k);
        out.push_back('=');
        out += UrlEncode(v);
    }
    return out;
}

}  // namespace corvane::platform
