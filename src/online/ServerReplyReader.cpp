/*
 * Parses the game server's JSON replies into plain records and prepares reply text for the log.
 * The record readers share one path: the text is parsed without exceptions, its outer shape is
 * checked, then ReadString and ReadInt copy one member at a time into a default-built record. A
 * wrong shape or type ends the read with a throw, so a caller never gets a half-filled record.
 * ReadSecret and Redacted answer unreadable text with a fallback instead. No state is kept between
 * calls.
 */
#include "online/ServerReplyReader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace corvane {

namespace {

using nlohmann::json;

// With exceptions off, the parser reports bad text as a discarded value, so that test comes first
// and gives broken JSON its own message. `record` only labels the error.
json ParseObject(std::string_view text, const char* record) {
    json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) throw std::runtime_error(std::string(record) + ": the reply is not JSON");
    if (!doc.is_object()) throw std::runtime_error(std::string(record) + ": the reply is not a JSON object");
    return doc;
}

// An absent or null member leaves `out` as it was, which is the empty default in the records built
// here.
void ReadString(const json& o, const char* key, std::string& out, const char* record) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return;
    if (!it->is_string()) throw std::runtime_error(std::string(record) + "." + key + " is not a string");
    out = it->get<std::string>();
}

// Unlike ReadString, this refuses null: only an absent key keeps the default. A fraction such as
// 3.0 is refused too.
void ReadInt(const json& o, const char* key, int& out, const char* record) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (!it->is_number_integer())
        throw std::runtime_error(std::string(record) + "." + key + " is not a whole number");
    // An unsigned value above INT64_MAX is pinned there before the signed read. Otherwise
    // 18446744073709551615 would turn into -1 and pass the range check below.
    const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX
                                                                                             : it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX)
        throw std::runtime_error(std::string(record) + "." + key + " is outside the 32-bit range");
    out = int(v);
}

playRankData ReadRow(const json& o) {
    if (!o.is_object()) throw std::runtime_error("playRankData: a leaderboard row is not a JSON object");
    playRankData r;
    ReadString(o, "Pid", r.Pid, "playRankData");
    ReadString(o, "Name", r.Name, "playRankData");
    ReadInt(o, "Count", r.Count, "playRankData");
    ReadString(o, "Head", r.Head, "playRankData");
    return r;
}

}  // namespace

GetPidData ServerReplyReader::ReadGetPidData(std::string_view text) {
    const json o = ParseObject(text, "GetPidData");
    GetPidData r;
    ReadString(o, "pid", r.pid, "GetPidData");
    ReadInt(o, "errcode", r.errcode, "GetPidData");
    ReadString(o, "errmsg", r.errmsg, "GetPidData");
    ReadString(o, "secret", r.secret, "GetPidData");
    return r;
}

LoginData ServerReplyReader::ReadLoginData(std::string_view text) {
    const json o = ParseObject(text, "LoginData");
    LoginData r;
    ReadString(o, "pid", r.pid, "LoginData");
    ReadString(o, "openid", r.openid, "LoginData");
    ReadString(o, "uname", r.uname, "LoginData");
    ReadString(o, "register_time", r.register_time, "LoginData");
    ReadString(o, "platform", r.platform, "LoginData");
    ReadString(o, "data", r.data, "LoginData");
    return r;
}

// Rows keep the reply's order. One malformed row throws and drops the whole list, while an empty
// array gives an empty list.
std::vector<playRankData> ServerReplyReader::ReadRankList(std::string_view text) {
    const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) throw std::runtime_error("playRankData list: the reply is not JSON");
    if (!doc.is_array()) throw std::runtime_error("playRankData list: the reply is not a JSON array");
    std::vector<playRankData> rows;
    rows.reserve(doc.size());
    for (const auto& o : doc) rows.push_back(ReadRow(o));
    return rows;
}

gameRankData ServerReplyReader::ReadGameRankData(std::string_view text) {
    const json o = ParseObject(text, "gameRankData");
    gameRankData r;
    ReadString(o, "Name", r.Name, "gameRankData");
    ReadString(o, "Head", r.Head, "gameRankData");
    return r;
}

std::string ServerReplyReader::ReadSecret(std::string_view text) {
    const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // Text that failed to parse is a discarded value, which is not an object, so this one test
    // covers both cases.
    if (!doc.is_object()) return {};
    auto it = doc.find("secret");
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string ServerReplyReader::Redacted(std::string_view text) {
    json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // Only a top-level member can be blanked. If the word turns up elsewhere, only the length is
    // shown: [{"secret":1}] becomes "(a reply of 14 bytes)".
    if (!doc.is_object() || !doc.contains("secret")) {
        // Not an object we can read: show it only when it cannot hold the member.
        if (text.find("secret") == std::string_view::npos) return std::string(text);
        return "(a reply of " + std::to_string(text.size()) + " bytes)";
    }
    doc["secret"] = "(kept)";
    // The reply is written out again on one line, so spacing and key order may differ from what
    // arrived. The replace handler substitutes invalid UTF-8 where the default would throw.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace corvane
