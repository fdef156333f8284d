// The client's readers of the game server's replies: fields by exact name, unknown keys skipped,
// absent keys and nulls left at their defaults, and a clear error naming the record and field for a
// reply of the wrong shape.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "online/ServerReplyReader.h"

namespace corvane {
namespace {

// Feeds literal JSON text to the static readers of ServerReplyReader and checks what comes back.
// The first test covers replies that are accepted, including ones with null, absent or unknown
// keys, and looks at the filled fields. The second runs a table of malformed replies, each of
// which must end in an exception with an exact text. The tests share no state, so their order does
// not matter.
TEST(ServerReplyReader, ReadsFieldsByExactNameAndSkipsTheRest) {
    const auto pid = ServerReplyReader::ReadGetPidData(R"({"pid":"p1","errcode":3,"errmsg":"x","PID":"no","extra":[1]})");
    EXPECT_EQ(pid.pid, "p1");
    EXPECT_EQ(pid.errcode, 3);
    const auto empty = ServerReplyReader::ReadGetPidData(R"({"pid":null})");
    EXPECT_EQ(empty.pid, "");
    EXPECT_EQ(empty.errcode, 0);
    const auto login = ServerReplyReader::ReadLoginData(R"({"data":"{}","uname":"wx"})");
    EXPECT_EQ(login.data, "{}");
    EXPECT_EQ(login.uname, "wx");
    // An empty object still counts as a row, so the list has two entries and the second keeps the
    // default Count of 0.
    const auto rows = ServerReplyReader::ReadRankList(R"([{"Pid":"r1","Name":"名字","Count":7,"Head":""},{}])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "名字");
    EXPECT_EQ(rows[0].Count, 7);
    EXPECT_EQ(rows[1].Count, 0);
    EXPECT_EQ(ServerReplyReader::ReadGameRankData(R"({"Name":"n","Head":"h","Count":1})").Head, "h");
}

TEST(ServerReplyReader, WrongShapesAreRefusedWithTheirName) {
    // Both range cases lie just outside int32: 4294967296 is 2 to the power 32 and would become 0
    // if simply cut to 32 bits, while -2147483649 is one below the minimum.
    const struct {
        const char* text;
        int reader;  // 0 pid, 1 login, 2 rank list, 3 game rank
        const char* message;
    } cases[] = {
        {"", 0, "GetPidData: the reply is not JSON"},
        {"<html>", 1, "LoginData: the reply is not JSON"},
        {"[]", 0, "GetPidData: the reply is not a JSON object"},
        {R"({"errcode":"0"})", 0, "GetPidData.errcode is not a whole number"},
        {R"({"errcode":1.5})", 0, "GetPidData.errcode is not a whole number"},
        {R"({"errcode":4294967296})", 0, "GetPidData.errcode is outside the 32-bit range"},
        {R"({"errcode":-2147483649})", 0, "GetPidData.errcode is outside the 32-bit range"},
        {R"({"data":{}})", 1, "LoginData.data is not a string"},
        {R"({"Pid":"r"})", 2, "playRankData list: the reply is not a JSON array"},
        {R"([1])", 2, "playRankData: a leaderboard row is not a JSON object"},
        {R"([{"Count":"7"}])", 2, "playRankData.Count is not a whole number"},
        {R"([{"Name":5}])", 2, "playRankData.Name is not a string"},
        {R"({"Head":[]})", 3, "gameRankData.Head is not a string"},
    };
    for (const auto& c : cases) {
        try {
            switch (c.reader) {
                case 0: ServerReplyReader::ReadGetPidData(c.text); break;
                case 1: ServerReplyReader::ReadLoginData(c.text); break;
                case 2: ServerReplyReader::ReadRankList(c.text); break;
                default: ServerReplyReader::ReadGameRankData(c.text); break;
            }
            // Reached only when the reader returned without throwing.
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

}  // namespace
}  // namespace corvane
