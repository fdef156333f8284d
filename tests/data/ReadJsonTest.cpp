// Start-up loading: the audio object, the 25 tables in any finishing order, the attribute index built once
// after the last, the icon arrivals and the ready event; broken tables; colours; uploads at quit and on S.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>

#include "core/DevControls.h"
#include "data/ReadJsonTestKit.h"
#include "data/TableParser.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Texture.h"
#include "platform/ui/Sprite.h"
#include "profile/SaveJson.h"

namespace corvane {
namespace {

using platform::LogType;
using testkit::ReadJsonWorld;

// Runs the data hub inside a simulated engine and steps its frames, with load times set in the
// catalogue deciding what arrives when. Load times, table overrides and icon rows are set before
// the hub is created, since its loading starts from there. Tests then either wait with
// RunUntilReady or step by hand to see the states in between. Expected rows come from this helper,
// which reads the documents straight from the source tree and so bypasses the asset loader under
// test. The upload cases put a recording client in the scene and inspect what reached it.
std::string ShippedText(std::string_view key) {
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/assets/tables/" + std::string(key) + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReadJsonLoad, ShippedDataLoadsEveryTableAndIconThenSignalsReadyOnce) {
    ReadJsonWorld w;
    ReadJson* rj = w.CreateReadJson();
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    // Further frames after the first ready event, so that a second one would be counted below.
    w.engine().Step(10);

    EXPECT_EQ(w.readyEvents, 1);
    EXPECT_EQ(w.audioObjectsMade, 1);
    EXPECT_EQ(platform::Application::Get().targetFrameRate(), 60);
    EXPECT_EQ(rj->tablesLoaded(), 25);
    // Every list holds exactly its document, in document order.
    ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        // The type argument is a tag that carries the row type; R selects both the hub's list and
        // the parser, so one body serves all the tables.
        EXPECT_EQ(rj->ListOf<R>(), ParseTable<R>(key, ShippedText(key))) << key;
        // Two empty lists would compare equal above, so emptiness is ruled out separately.
        EXPECT_FALSE(rj->ListOf<R>().empty()) << key;
    });
    // The index is keyed by attrName. Equal sizes mean that no two rows fell together under one
    // name, and the loop then checks the content.
    ASSERT_EQ(rj->AttributeDics.size(), rj->Attributes.size());
    for (const Attribute& a : rj->Attributes) EXPECT_EQ(rj->AttributeDics.at(*a.attrName), a);
    ASSERT_EQ(rj->AllIcon.size(), rj->Icons.size());
    for (const icon& row : rj->Icons) {
        auto tex = rj->FindIcon(*row.text);
        ASSERT_NE(tex, nullptr) << *row.text;
        EXPECT_GT(tex->width(), 0);
    }
    EXPECT_EQ(w.CountLogged(LogType::Error) + w.CountLogged(LogType::Exception), 0) << w.Problems();
}

TEST(ReadJsonLoad, TablesWaitForTheAudioObject) {
    ReadJsonWorld w;
    w.catalogue().SetLoadFrames(ReadJsonWorld::kAudioModel, 12);
    ReadJson* rj = w.CreateReadJson();
    // One frame short of the 12 the audio model needs. If the tables did not wait for it, some
    // could already be counted here.
    w.engine().Step(11);
    EXPECT_EQ(w.audioObjectsMade, 0);
    EXPECT_EQ(rj->tablesLoaded(), 0);
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    EXPECT_EQ(w.audioObjectsMade, 1);
}

TEST(ReadJsonLoad, MissingAudioModelIsLoggedAndTheTablesStillLoad) {
    ReadJsonWorld w;
    // The name has no model behind it. The failure has to end the wait for the audio object, or
    // the tables would never begin.
    w.CreateReadJson("NoSuchAudioModel");
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    EXPECT_TRUE(w.Logged(LogType::Error, "NoSuchAudioModel"));
}

TEST(ReadJsonLoad, SurvivesSceneLoadsAndKeepsSceneSuppliedPictures) {
    ReadJsonWorld w;
    // One white pixel shared by the six sprites is enough, since the test looks at their identity
    // and not at their picture.
    auto pixel = std::make_shared<platform::Texture>("q", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    std::vector<std::shared_ptr<platform::Sprite>> frames;
    for (int q = 0; q <= 5; ++q) frames.push_back(platform::Sprite::Create(pixel, {0, 0, 1, 1}));
    platform::GameObject* go = platform::GameObject::Create("ReadJson");
    // Adds the component directly instead of through CreateReadJson, in order to hand over the
    // pictures as constructor arguments.
    ReadJson* rj = go->AddComponent<ReadJson>(ReadJsonWorld::kAudioModel, frames);
    EXPECT_EQ(ReadJson::Instance(), rj);
    // Clears the scene while the start-up is still under way; the hub must outlive it and also
    // finish loading afterwards.
    w.engine().ClearScene();
    ASSERT_EQ(ReadJson::Instance(), rj);
    // Compares shared pointers, so the very same Sprite objects must still be there, not equal
    // copies.
    EXPECT_EQ(rj->qualityImage, frames);
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
}

// Each case gives every table its own load time; the attribute index must appear exactly when the
// 25th table is in, hold every row, and the icons must not start before it.
struct OrderCase {
    const char* name;
    // Seeds both the world and the shuffle, so a failing order can be repeated.
    uint32_t seed;
    int attributeFrames;  // 0 = random like the others
};

class ReadJsonOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReadJsonOrder, AttributeIndexIsBuiltOnceAfterTheLastTable) {
    const OrderCase& c = GetParam();
    ReadJsonWorld w(c.seed);
    platform::Random rng(c.seed);
    std::vector<int> frames(kTableCount);
    std::iota(frames.begin(), frames.end(), 1);
    // Shuffles by swapping each place, from the last down, with one at or below it. Range's upper
    // bound i + 1 has to be exclusive, or the first swap could reach past the end.
    for (size_t i = frames.size() - 1; i > 0; --i) std::swap(frames[i], frames[size_t(rng.Range(0, int(i) + 1))]);
    for (size_t i = 0; i < kTableCount; ++i) {
        // Doubling the shuffled 1 to 25 spreads the tables over the even frames 2 to 50, no two
        // alike.
        int f = frames[i] * 2;
        // An override stays clear of the other tables: 1 comes before the earliest at 2, while 60
        // and 90 come after the latest at 50.
        if (TableKeys[i] == "attribute" && c.attributeFrames) f = c.attributeFrames;
        w.catalogue().SetLoadFrames(std::string(TableKeys[i]), f);
    }
    ReadJson* rj = w.CreateReadJson();
    size_t expectedAttributes = ParseTable<Attribute>("attribute", ShippedText("attribute")).size();
    int lastCount = 0;
    bool indexSeen = false;
    // The cap leaves room beyond the slowest table at 90 frames and turns a stuck start-up into a
    // failed check instead of an endless loop.
    for (int frame = 0; frame < 200 && w.readyEvents == 0; ++frame) {
        w.engine().Step();
        ASSERT_GE(rj->tablesLoaded(), lastCount);
        lastCount = rj->tablesLoaded();
        if (rj->tablesLoaded() < 25) {
            ASSERT_TRUE(rj->AttributeDics.empty()) << "index built after " << rj->tablesLoaded() << " tables";
            ASSERT_EQ(rj->iconsArrived(), 0);
        } else {
            // Checked in the same frame in which the count reaches 25, so the index may not lag a
            // frame behind the last table.
            ASSERT_EQ(rj->AttributeDics.size(), expectedAttributes);
            indexSeen = true;
        }
    }
    // Guards against a run in which the count never reached 25 and the branch above was never
    // tried.
    EXPECT_TRUE(indexSeen);
    EXPECT_EQ(w.readyEvents, 1);
    EXPECT_EQ(w.CountLogged(LogType::Error) + w.CountLogged(LogType::Exception), 0) << w.Problems();
}

INSTANTIATE_TEST_SUITE_P(Orders, ReadJsonOrder,
                         ::testing::Values(OrderCase{"AttributeFirst", 3, 1}, OrderCase{"AttributeLast", 4, 90},
                                           OrderCase{"Shuffled1", 11, 0}, OrderCase{"Shuffled2", 12, 0},
                                           OrderCase{"Shuffled3", 13, 0}, OrderCase{"AllAtOnceExceptOne", 5, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadJsonLoad, AllTablesFinishingInTheSameFrameStillBuildTheIndexOnce) {
    ReadJsonWorld w;
    // No load times are set, unlike in the ReadJsonOrder cases, so the tables are not spread out
    // on purpose.
    ReadJson* rj = w.CreateReadJson();
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    EXPECT_EQ(rj->AttributeDics.size(), rj->Attributes.size());
    EXPECT_EQ(w.CountLogged(LogType::Exception), 0) << w.Problems();
}

// --- icons and the ready event --------------------------------------------------------------------

TEST(ReadJsonIcons, SeventySevenRowsSendTheEventOnThe75thAnd76thAnd77thArrival) {
    ReadJsonWorld w;
    w.UseIconRows(77);
    // Arrivals one per frame, in reverse table order, so "the 75th" is counted by arrival, not by row.
    for (int i = 0; i < 77; ++i) w.catalogue().SetLoadFrames("t" + std::to_string(i), 1 + (76 - i));
    ReadJson* rj = w.CreateReadJson();
    ASSERT_TRUE(w.engine().RunUntil([&] { return rj->iconsArrived() > 0; }, 10)) << w.Problems();
    // One slot for each arrival count from 0 to 77. The -1 marks a count no frame ended on, so two
    // icons landing together would leave a gap that fails the checks below.
    std::vector<int> eventsAtArrival(78, -1);
    while (rj->iconsArrived() < 77) {
        w.engine().Step();
        eventsAtArrival[size_t(rj->iconsArrived())] = w.readyEvents;
    }
    // With t76 arriving first and t0 last, the 75th to arrive is t2. The event goes out on that
    // arrival and again on both that follow, giving 1, 2 and 3.
    EXPECT_EQ(eventsAtArrival[74], 0);
    EXPECT_EQ(eventsAtArrival[75], 1);
    EXPECT_EQ(eventsAtArrival[76], 2);
    EXPECT_EQ(eventsAtArrival[77], 3);
    w.engine().Step(5);
    EXPECT_EQ(w.readyEvents, 3);
    ASSERT_EQ(rj->AllIcon.size(), 77u);
    EXPECT_EQ(rj->AllIcon.front()->name(), "t76");  // arrival order
    EXPECT_NE(rj->FindIcon("t0"), nullptr);
}

TEST(ReadJsonIcons, SmallDataSetSendsTheEventOnceWhenEveryRowHasArrived) {
    // All three sizes stay below 75, where the event depends on the number of rows and not on the
    // 75th arrival.
    for (int rows : {1, 10, 74}) {
        SCOPED_TRACE(rows);
        ReadJsonWorld w;
        w.UseIconRows(rows);
        w.catalogue().SetLoadFrames("t0", 30);  // the first row arrives last
        ReadJson* rj = w.CreateReadJson();
        ASSERT_TRUE(w.engine().RunUntil([&] { return rj->iconsArrived() == rows - 1; }, 10)) << w.Problems();
        w.engine().Step();
        // With a single row the wait above asks for 0 arrivals and is met before any icon has
        // loaded, so there is no earlier arrival that could have sent the event too soon.
        if (rows > 1) {
            EXPECT_EQ(w.readyEvents, 0);
        }
        ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
        // Longer than the 30 frames of the slowest icon, so a late second event would show.
        w.engine().Step(40);
        EXPECT_EQ(w.readyEvents, 1);
        EXPECT_EQ(rj->AllIcon.size(), size_t(rows));
    }
}

TEST(ReadJsonIcons, NoIconRowsIsReadyAsSoonAsTheTablesAre) {
    ReadJsonWorld w;
    w.OverrideTable("icon", "[]");
    ReadJson* rj = w.CreateReadJson();
    // With no rows there is no arrival to send the event, so it has to come from the end of the
    // table loading.
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    w.engine().Step(5);
    EXPECT_EQ(w.readyEvents, 1);
    EXPECT_EQ(rj->tablesLoaded(), 25);
    EXPECT_TRUE(rj->AllIcon.empty());
}

TEST(ReadJsonIcons, AMissingPictureIsLoggedAndDoesNotHoldTheGameOnTheLoadingScreen) {
    ReadJsonWorld w;
    w.UseIconRows(3);
    // Points the key at a picture that does not exist, while the row itself stays in the table.
    w.catalogue().RegisterTexture("t1", "art/icons/no-such-picture.png");
    ReadJson* rj = w.CreateReadJson();
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    // A small set is ready when all its rows are in, so the failed one must count as finished: 3
    // rows, 2 stored pictures, 1 event.
    EXPECT_EQ(w.readyEvents, 1);
    EXPECT_EQ(rj->AllIcon.size(), 2u);  // no empty entry for the missing one
    EXPECT_EQ(rj->FindIcon("t1"), nullptr);
    EXPECT_TRUE(w.Logged(LogType::Error, "icon \"t1\""));
}

// --- broken tables --------------------------------------------------------------------------------

struct BrokenCase {
    // More than a label: the test compares it with "DuplicateAttrName" to choose its expectations,
    // so renaming that case changes what is checked.
    const char* name;
    const char* table;
    const char* document;  // null: the document cannot be loaded at all
    // A fragment to look for in the logged exception, precise enough to name the table and, where
    // there is one, the row and member.
    const char* expectedInLog;
};

class ReadJsonBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ReadJsonBroken, StopsItsRoutineWithTheErrorNamingTheTableAndNeverSignalsReady) {
    const BrokenCase& c = GetParam();
    ReadJsonWorld w;
    if (c.document) {
        w.OverrideTable(c.table, c.document);
    } else {
        // The key stays registered but leads to a file that is not there, so the load fails and no
        // text reaches the parser.
        w.catalogue().RegisterText(c.table, (w.root / "tables" / "absent.json").string());
    }
    ReadJson* rj = w.CreateReadJson();
    // Runs for a fixed time because the ready event must not come; waiting for it could not
    // succeed.
    w.engine().RunFor(5.0f);

    EXPECT_EQ(w.readyEvents, 0);
    EXPECT_TRUE(rj->AllIcon.empty());
    EXPECT_EQ(rj->iconsArrived(), 0);
    const bool indexStep = std::string(c.name) == "DuplicateAttrName";
    // A table that fails to load or parse is not counted, while the other 24 still finish. A
    // repeated name parses well, so all 25 count and the failure comes in the index step that
    // follows.
    EXPECT_EQ(rj->tablesLoaded(), indexStep ? 25 : 24);
    // The duplicate case is exempt, since rows before the repeated one may already be in the index
    // when the step stops.
    EXPECT_TRUE(rj->AttributeDics.empty() || indexStep);
    EXPECT_TRUE(w.Logged(LogType::Exception, c.expectedInLog)) << w.Problems();
}

// Rows are numbered from 0 in the messages: in WrongMemberType the good first row is row 0, so
// "two" is reported at row 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadJsonBroken,
    ::testing::Values(
        BrokenCase{"InvalidJson", "lv", "[{\"lv\": 1, \"exp\": ", "table \"lv\""},
        BrokenCase{"NotAnArray", "box", "{\"id\": 1}", "table \"box\""},
        BrokenCase{"WrongMemberType", "weaponTable", "[{\"equipId\": 1}, {\"equipId\": \"two\"}]",
                   "table \"weaponTable\" row 1 member \"equipId\""},
        BrokenCase{"FractionForInt", "GM", "[{\"id\": 2.5}]", "table \"GM\" row 0 member \"id\""},
        BrokenCase{"DocumentMissing", "enemy", nullptr, "table \"enemy\""},
        BrokenCase{"DuplicateAttrName", "attribute",
                   "[{\"id\": 1, \"attrName\": \"hp\"}, {\"id\": 2, \"attrName\": \"hp\"}]",
                   "table \"attribute\" row 1 member \"attrName\": the name \"hp\""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- colours --------------------------------------------------------------------------------------

TEST(ReadJsonColor, ParsesHtmlColoursAndGivesClearForAnythingElse) {
    struct Case {
        const char* text;
        platform::Color expected;
    };
    // Six digits give full alpha, and a fourth pair sets it: 80 is 128 / 255, about 0.5. In the
    // short form each digit is doubled, so f00 reads as ff0000. A colour name works without the
    // sign, but hex digits do not, and a wrong digit count, a bad digit or a trailing space makes
    // the whole text fail to all zeros.
    const Case cases[] = {
        {"#a68e64", {0xa6 / 255.0f, 0x8e / 255.0f, 0x64 / 255.0f, 1.0f}},
        {"#A68E64", {0xa6 / 255.0f, 0x8e / 255.0f, 0x64 / 255.0f, 1.0f}},
        {"#ffffff80", {1.0f, 1.0f, 1.0f, 0x80 / 255.0f}},
        {"#f00", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"", {0, 0, 0, 0}},
        {"a68e64", {0, 0, 0, 0}},
        {"#a68e6", {0, 0, 0, 0}},
        {"#GGGGGG", {0, 0, 0, 0}},
        {"#a68e64 ", {0, 0, 0, 0}},
        {"#", {0, 0, 0, 0}},
        {"notacolour", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const platform::Color got = ReadJson::GetColor(c.text);
        // The tolerance absorbs float rounding in the division by 255.
        EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.text;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.text;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.text;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6) << c.text;
    }
}

TEST(ReadJsonColor, EveryShippedQualityColourParses) {
    for (const Exp_color& row : ParseTable<Exp_color>("Exp_color", ShippedText("Exp_color"))) {
        // Alpha tells success from failure here, because text that cannot be parsed gives alpha 0.
        // A shipped colour that is fully transparent on purpose would therefore fail too.
        EXPECT_GT(ReadJson::GetColor(TextOf(row.lightColor)).a, 0.0f) << row.id;
        EXPECT_GT(ReadJson::GetColor(TextOf(row.nameColor)).a, 0.0f) << row.id;
    }
}

// --- uploads --------------------------------------------------------------------------------------

// The default record's text: "雾灯" is U+96FE U+706F.
constexpr const char* kDefaultRecordJson =
    "{\"OpenId\":\"\",\"PId\":\"\",\"SignDataLast\":\"01/01/0001 00:00:00\","
    "\"PlayerName\":\"\\u96FE\\u706F\\u96FE\\u706F\\u96FE\\u706F\\u96FE\\u706F\",\"PlayerIconUrl\":null,"
    "\"MusicValue\":1,\"SoundValue\":1,\"Equipment_Has\":[],\"equipment_Equiped\":[],\"ADNumWatched\":0,\"LV\":1,"
    "\"CoinNum\":0,\"Exp\":0,\"CopyNum\":0,\"SignInDays\":0,\"UnlockLevel\":1,\"Box_GK\":[]}";

TEST(ReadJsonUpload, QuitWithTheDefaultRecordUploadsTheDefaultRecord) {
    ReadJsonWorld w;
    // In the scene before the hub exists, so that uploads land in this recorder.
    auto* client = platform::GameObject::Create("AppInterface")->AddComponent<testkit::RecordingAppInterface>();
    ReadJson* rj = w.CreateReadJson();
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    // Start-up itself must send nothing; the one upload counted below is then due to the quit.
    EXPECT_TRUE(client->uploads.empty());
    platform::Application::Get().Quit();
    ASSERT_EQ(client->uploads.size(), 1u);
    // Compares text and not values, so member order, number form and the escaping of the name are
    // pinned as well. A new member in the record means changing the constant.
    EXPECT_EQ(client->uploads[0].json, kDefaultRecordJson);
    EXPECT_EQ(client->uploads[0].json, SaveJson::Write(rj->savaData));
    EXPECT_FALSE(client->uploads[0].isLogining);
    EXPECT_EQ(ReadJson::Existing(), nullptr);  // the singleton's quit handling ran as well
}

TEST(ReadJsonUpload, QuitBeforeTheTablesAreInStillUploads) {
    ReadJsonWorld w;
    auto* client = platform::GameObject::Create("AppInterface")->AddComponent<testkit::RecordingAppInterface>();
    w.CreateReadJson();
    // The test steps no frame before quitting, so the record sent cannot depend on any table.
    platform::Application::Get().Quit();
    ASSERT_EQ(client->uploads.size(), 1u);
    EXPECT_EQ(client->uploads[0].json, kDefaultRecordJson);
}

TEST(ReadJsonUpload, DebugKeySUploadsTheLiveRecordOncePerPress) {
    ReadJsonWorld w;
    auto* client = platform::GameObject::Create("AppInterface")->AddComponent<testkit::RecordingAppInterface>();
    // Turns the developer keys on, before the hub is created; the S key is one of them.
    platform::Application::Get().SetSetting(DevControls::kSetting, "1");
    ReadJson* rj = w.CreateReadJson();
    ASSERT_TRUE(w.RunUntilReady()) << w.Problems();
    // Changed directly on the live record after loading, so finding 321 in the upload shows that
    // the text is written at the key press.
    rj->savaData.CoinNum = 321;
    auto& input = w.engine().System<platform::Input>();
    // A different key first, to show that the upload answers to S and not to any press.
    input.PressKey(platform::KeyCode::A);
    w.engine().Step(3);
    EXPECT_TRUE(client->uploads.empty());
    input.PressKey(platform::KeyCode::S);
    // Three frames for one press: the upload must fire on the press itself and not repeat in the
    // frames after it.
    w.engine().Step(3);
    ASSERT_EQ(client->uploads.size(), 1u);
    EXPECT_NE(client->uploads[0].json.find("\"CoinNum\":321"), std::string::npos);
    EXPECT_FALSE(client->uploads[0].isLogining);
    input.PressKey(platform::KeyCode::S);
    w.engine().Step(3);
    EXPECT_EQ(client->uploads.size(), 2u);
}

TEST(ReadJsonUpload, WithoutAServerClientTheUploadSaysItSentNothing) {
    ReadJsonWorld w;
    w.CreateReadJson();
    w.engine().Step(2);
    platform::Application::Get().Quit();
    EXPECT_TRUE(w.Logged(LogType::Log, AppInterface::kNotConfiguredLog));
    // The message means "upload succeeded" and must not appear when nothing was sent.
    EXPECT_FALSE(w.Logged(LogType::Log, "上传成功"));
    AppInterface* client = platform::GameObject::FindComponent<AppInterface>();
    // The test added no client, yet one must be in the scene after the quit. The pointer is kept
    // to prove below that the same object outlives the scene.
    ASSERT_NE(client, nullptr);
    w.engine().ClearScene();
    EXPECT_EQ(platform::GameObject::FindComponent<AppInterface>(), client);  // survives scene loads
}

}  // namespace
}  // namespace corvane
