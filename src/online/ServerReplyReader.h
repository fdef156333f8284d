// The game server's replies as records: each JSON key fills the field of exactly the same name, keys
// no field has are skipped, an absent key leaves the field at its default and null reads as empty.
// A reply of the wrong shape (not JSON, not an object, a field of the wrong type) throws a
// std::runtime_error naming the record and the field.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "online/AppInterface.h"

namespace corvane {

// The pid lookup and the guest registration.
struct GetPidData {
    std::string pid;
    int errcode = 0;
    std::string errmsg;
    std::string secret;  // our server's extra member: the player's key for writes (absent elsewhere)
};

// The guest login.
struct LoginData {
    std::string pid;
    std::string openid;
    std::string uname;
    std::string register_time;
    std::string platform;
    std::string data;
};

class ServerReplyReader {
public:
    static GetPidData ReadGetPidData(std::string_view text);
    static LoginData ReadLoginData(std::string_view text);
    static std::vector<playRankData> ReadRankList(std::string_view text);
    static gameRankData ReadGameRankData(std::string_view text);
    // The "secret" member of a reply object, or "" (never throws: the binding reply is free text).
    static std::string ReadSecret(std::string_view text);
    // The reply as it may go to the log: a "secret" member's value is blanked.
    static std::string Redacted(std::string_view text);
};

}  // namespace corvane
