// Fuzz target: any bytes as a game server reply, through every reader the client has. A reader either
// gives its record or throws std::runtime_error (which the client logs); nothing else may escape, and
// a record read from text must read the same again from its own JSON form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "online/ServerReplyReader.h"

using corvane::ServerReplyReader;

template <class F>
void Guarded(F&& read) {
    try {
        read();
    } catch (const std::runtime_error&) {
        // A broken reply: the client logs it and ends the routine.
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Guarded([&] {
        const auto r = ServerReplyReader::ReadGetPidData(text);
        const auto again = ServerReplyReader::ReadGetPidData(
            nlohmann::json{{"pid", r.pid}, {"errcode", r.errcode}, {"errmsg", r.errmsg}}.dump(-1, ' ', false,
                                                                                             nlohmann::json::error_handler_t::replace));
        if (again.errcode != r.errcode) std::abort();
    });
    Guarded([&] { (void)ServerReplyReader::ReadLoginData(text); });
    Guarded([&] {
        const auto rows = ServerReplyReader::ReadRankList(text);
        nlohmann::json again = nlohmann::json::array();
        for (const auto& row : rows)
            again.push_back({{"Pid", row.Pid}, {"Name", row.Name}, {"Count", row.Count}, {"Head", row.Head}});
        const auto back = ServerReplyReader::ReadRankList(again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        if (back.size() != rows.size()) std::abort();
        for (size_t i = 0; i < rows.size(); ++i)
            if (back[i].Count != rows[i].Count) std::abort();
    });
    Guarded([&] { (void)ServerReplyReader::ReadGameRankData(text); });
    // What goes to the log never throws, nor holds a secret the reply carried.
    const std::string secret = ServerReplyReader::ReadSecret(text);
    const std::string logged = ServerReplyReader::Redacted(text);
    if (secret.size() >= 16 && logged.find(secret) != std::string::npos) std::abort();
    return 0;
}
