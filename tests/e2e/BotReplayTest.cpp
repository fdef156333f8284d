// A recorded bot run plays back to the same summary, headless or doing the work of shown frames; a
// replay made with other tables, or a damaged file, is refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bot/BotRun.h"
#include "app/bot/InputTape.h"
#include "data/ReadJsonTestKit.h"

using namespace corvane;
using namespace corvane::bot;

namespace {

// Records a bot run on an input tape, plays the tape back and compares the two summaries as text.
// The tape goes from Play to Replay either through a file or straight from memory, and runs that
// are compared get a data folder each, so nothing one run stores can reach the other. Folder makes
// such a folder and deletes it when the scope ends. The last test checks that an unsuitable tape
// is turned down with its reason.
struct Folder {
    std::filesystem::path path = testkit::ReadJsonWorld::NewFolder();
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

TEST(BotReplay, ARecordedRunReplaysToTheSameSummary) {
    Folder folder, replayFolder;
    BotOptions o;
    o.stage = 1;
    o.revives = 1;
    InputTape tape;
    std::ostringstream lines;
    const BotSummary played = BotRun(o, 9, folder.path.string(), &lines).Play(&tape);
    ASSERT_FALSE(played.timedOut);
    // Guards against an empty recording, which would make the comparisons below say little.
    EXPECT_GT(tape.events.size(), 10u) << "taps and drags were recorded";
    EXPECT_GT(tape.frameCount(), 1000);

    const std::string file = (folder.path / "run.replay").string();
    std::string error;
    ASSERT_TRUE(tape.Write(file, error)) << error;
    auto read = InputTape::Read(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->events.size(), tape.events.size());
    EXPECT_EQ(read->frameCount(), tape.frameCount());
    EXPECT_EQ(read->startTicks, tape.startTicks);

    std::ostringstream replayLines;
    // The seed given here is 0, not the 9 of the recorded run, so the summaries agree only if the
    // replay goes by the tape.
    auto replayed = BotRun(o, 0, replayFolder.path.string(), &replayLines).Replay(*read, error);
    ASSERT_TRUE(replayed) << error;
    EXPECT_EQ(replayed->ToText(false), played.ToText(false));
    EXPECT_EQ(replayLines.str(), lines.str());

    // What a headless run skips (labels turning and showing, sparks, the bob) is looks only: played
    // as if watched, the run ends the same.
    Folder shownFolder;
    // Differs from the recorded options in this one flag, so a mismatch below would point to the
    // work of shown frames.
    BotOptions shown = o;
    shown.presentsFrames = true;
    std::ostringstream shownLines;
    auto watched = BotRun(shown, 0, shownFolder.path.string(), &shownLines).Replay(*read, error);
    ASSERT_TRUE(watched) << error;
    EXPECT_EQ(watched->ToText(false), played.ToText(false));
    EXPECT_EQ(shownLines.str(), lines.str());
}

TEST(BotReplay, ARunWithRevivalsReplaysThroughTheVideos) {
    Folder folder, replayFolder;
    BotOptions o;
    o.stage = 14;
    o.revives = 1;
    InputTape tape;
    const BotSummary played = BotRun(o, 4, folder.path.string(), nullptr).Play(&tape);
    // Without a revival in the recorded run, the replay would match without having tested one.
    ASSERT_EQ(played.revives, 1);
    std::string error;
    auto replayed = BotRun(o, 0, replayFolder.path.string(), nullptr).Replay(tape, error);
    ASSERT_TRUE(replayed) << error;
    EXPECT_EQ(replayed->ToText(false), played.ToText(false));
}

TEST(BotReplay, OtherTablesOrADamagedFileAreRefused) {
    Folder folder;
    const std::string file = (folder.path / "bad.replay").string();
    std::string error;
    InputTape tape;
    tape.seed = 3;
    // The file itself is well formed, so Read accepts it; the made-up digest is noticed only when
    // Replay compares it with the tables.
    tape.tablesDigest = "0123456789abcdef";
    tape.AddFrame(0.02f);
    ASSERT_TRUE(tape.Write(file, error));
    auto read = InputTape::Read(file, error);
    ASSERT_TRUE(read) << error;
    auto summary = BotRun({}, 0, folder.path.string(), nullptr).Replay(*read, error);
    EXPECT_FALSE(summary);
    EXPECT_NE(error.find("made with other tables"), std::string::npos) << error;

    // Each text is paired with the message it must cause. In the fourth, an event numbered 4
    // follows one numbered 5.
    const std::pair<std::string, std::string> damaged[] = {
        {"hello\n", "not a replay file"},
        {"corvane-replay 9\n", "replay version 9 is not supported"},
        {"corvane-replay 1\ndt 0 5\n", "bad frame times"},
        {"corvane-replay 1\ne 5 T 1 1 0\ne 4 T 1 1 0\n", "input events out of order"},
        {"corvane-replay 1\ne 5 X 1 1 0\n", "bad input event"},
        {"corvane-replay 1\nsave zz\n", "bad save"},
    };
    for (const auto& [text, why] : damaged) {
        // The temporary stream closes at the end of the statement, so Read sees the full text.
        std::ofstream(file, std::ios::trunc) << text;
        // Cleared so that the message of the case before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(InputTape::Read(file, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    EXPECT_FALSE(InputTape::Read((folder.path / "missing").string(), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
