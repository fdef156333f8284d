// The save record's text form: exact bytes, escapes, number forms, and reading it back unchanged.
#include "profile/SaveData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "profile/SaveJson.h"
#include "profile/SaveJsonWriter.h"

namespace corvane {
namespace {

// A value's bits as another type of the same size (std::bit_cast, which the browser build's library lacks).
template <class To, class From>
To BitsAs(const From& from) {
    // memcpy fills the result byte by byte, so a size mismatch would read past the source or leave
    // part of the result unset. Stopping the build is the only check here.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

const std::string kDefaultName = R"(\u96FE\u706F\u96FE\u706F\u96FE\u706F\u96FE\u706F)";

// boxGk is pasted in as ready JSON and must bring its own brackets. The rest is compared byte for
// byte, so member order counts, and so do the whole-number floats: MusicValue 1 is written "1",
// without ".0".
std::string DefaultText(const std::string& boxGk) {
    return R"({"OpenId":"","PId":"","SignDataLast":"01/01/0001 00:00:00","PlayerName":")" + kDefaultName +
           R"(","PlayerIconUrl":null,"MusicValue":1,"SoundValue":1,"Equipment_Has":[],"equipment_Equiped":[],)"
           R"("ADNumWatched":0,"LV":1,"CoinNum":0,"Exp":0,"CopyNum":0,"SignInDays":0,"UnlockLevel":1,"Box_GK":)" +
           boxGk + "}";
}

TEST(SaveData, DefaultRecordText) {
    SaveData d = SaveData::DefaultRecord();
    EXPECT_EQ(SaveJson::Write(d), DefaultText("[]"));

    // The home scene adds the three empty chest slots.
    d.Box_GK.resize(3);
    // resize appends empty optionals, and an empty slot is written as null instead of being left
    // out, so the array keeps its length of three.
    EXPECT_EQ(SaveJson::Write(d), DefaultText("[null,null,null]"));
}

// Absent strings come out as null, whereas the default record has "" for OpenId and PId. The two
// states must stay distinct in the text, or a record would change when read back.
TEST(SaveData, NoArgumentRecordHasAbsentStringsAndZeros) {
    EXPECT_EQ(SaveJson::Write(SaveData{}),
              R"({"OpenId":null,"PId":null,"SignDataLast":null,"PlayerName":null,"PlayerIconUrl":null,)"
              R"("MusicValue":0,"SoundValue":0,"Equipment_Has":[],"equipment_Equiped":[],"ADNumWatched":0,"LV":0,)"
              R"("CoinNum":0,"Exp":0,"CopyNum":0,"SignInDays":0,"UnlockLevel":0,"Box_GK":[]})");
}

// An enhanced quality-4 item, written by hand member by member (properties, then fields).
const std::string kLvRow = R"({"lv":5,"coe":12,"coeIsPer":0.5})";
// "value" is a double and keeps its ".0" when whole. The float members, such as coeIsPer above,
// would be written without it.
const std::string kAttrRow =
    R"({"id":3,"attrName":"atk","value":100.0,"text":"\u653B\u51FB","coe":1,"per":"","scoreValue":2})";
const std::string kQualityRow = R"({"id":4,"coe":1.5,"Column2":0,"entryNum":1})";
const std::string kKindRow =
    R"({"equipId":101,"Column1":0,"type":1,"name":"\u5251","tips":null,"attrId1":3,"attrValue1":20.25,"show":2001})";
// The level, attribute, quality and id appear twice, first under their Get... names and later
// under the field names. Both copies are built from the same constants, so a writer that let them
// drift apart would fail the comparison. The enhancement and the entry list have no second copy.
const std::string kItemText = R"({"GetWeaponLv":)" + kLvRow + R"(,"GetAttribute":)" + kAttrRow +
                              R"(,"GetWeaponQuality":)" + kQualityRow +
                              R"(,"GetEnhance":3,"Attr":[12,40],"GetEquipId":"E17000001","EquipId":"E17000001",)"
                              R"("_weaponTable":)" + kKindRow + R"(,"_attribute":)" + kAttrRow +
                              R"(,"_icon":{"id":2001,"text":"2001"},"_weaponQuality":)" + kQualityRow +
                              R"(,"isEquip":true,"_weaponLv":)" + kLvRow + R"(,"Socer":123.45,"qualityInt":4})";
// Date-times are month/day/year, so this is 4 July. A text such as "31/12/2026" is refused further
// down because 31 is no month.
const std::string kChestText =
    R"({"boxItemData":{"id":2,"name":"\u94DC\u5B9D\u7BB1","adNum":0,"text":null,"quality":2,"itemValue":0,)"
    R"("time":30,"rata":"60,30,10","show":0},"time":"07/04/2026 18:05:09"})";

std::string RecordWithItemText() {
    return R"({"OpenId":"tap_abc","PId":"1024","SignDataLast":"12/18/2026 00:21:39","PlayerName":"a\"b\\c )" +
           kDefaultName +
           R"(","PlayerIconUrl":"https://img.example/a.png?x=1&y=2","MusicValue":0.5,"SoundValue":0.25,)"
           R"("Equipment_Has":[)" + kItemText + R"(],"equipment_Equiped":[],"ADNumWatched":7,"LV":12,)"
           R"("CoinNum":98765,"Exp":40,"CopyNum":3,"SignInDays":2,"UnlockLevel":5,"Box_GK":[)" + kChestText +
           ",null,null]}";
}

TEST(SaveData, EnhancedItemReadsBackWithEverythingItHolds) {
    const std::string text = RecordWithItemText();
    SaveData d = SaveJson::Read(text);

    ASSERT_EQ(d.Equipment_Has.size(), 1u);
    const EquipMent& item = *d.Equipment_Has[0];
    // These two values have no field of their own in the text. The reader has to take them from
    // GetEnhance and Attr, unlike the other Get... members, which merely repeat a field.
    EXPECT_EQ(item.GetEnhance(), 3);
    EXPECT_EQ(item.Attr(), (std::vector<int>{12, 40}));
    EXPECT_EQ(item.qualityInt, 4);
    EXPECT_EQ(item.EquipId, "E17000001");
    EXPECT_EQ(item.GetEquipId(), "E17000001");
    EXPECT_EQ(item.Socer, 123.45);
    EXPECT_TRUE(item.isEquip);
    ASSERT_TRUE(item._weaponTable && item._attribute && item._icon && item._weaponQuality && item._weaponLv);
    // tips was null and comes back as an absent string, while the attribute's per was "" and comes
    // back as an empty one.
    EXPECT_EQ(*item._weaponTable, (weaponTable{101, 0, 1, "剑", std::nullopt, 3, 20.25f, 2001}));
    EXPECT_EQ(*item._attribute, (Attribute{3, "atk", 100.0, "攻击", 1, "", 2}));
    EXPECT_EQ(*item._icon, (icon{2001, "2001"}));
    EXPECT_EQ(*item._weaponQuality, (weaponQuality{4, 1.5, 0, 1}));
    EXPECT_EQ(*item._weaponLv, (weaponLv{5, 12, 0.5f}));

    EXPECT_EQ(d.PlayerName, "a\"b\\c 雾灯雾灯雾灯雾灯");
    EXPECT_EQ(d.PlayerIconUrl, "https://img.example/a.png?x=1&y=2");
    EXPECT_EQ(d.MusicValue, 0.5f);
    EXPECT_EQ(d.CoinNum, 98765);
    EXPECT_TRUE(d.equipment_Equiped.empty());

    // Written again, byte for byte; and read back from that, the same item.
    const std::string again = SaveJson::Write(d);
    // Byte equality covers what the checks above leave out: member order, number forms, escapes
    // and the trailing empty slots.
    EXPECT_EQ(again, text);
    SaveData d2 = SaveJson::Read(again);
    ASSERT_EQ(d2.Equipment_Has.size(), 1u);
    EXPECT_EQ(d2.Equipment_Has[0]->GetEnhance(), 3);
    EXPECT_EQ(d2.Equipment_Has[0]->Attr(), (std::vector<int>{12, 40}));
}

TEST(SaveData, ItemFromFieldsIsWrittenWithPropertiesFirst) {
    auto item = std::make_shared<EquipMent>();
    item->EquipId = "E17000001";
    item->_weaponTable = weaponTable{101, 0, 1, "剑", std::nullopt, 3, 20.25f, 2001};
    item->_attribute = Attribute{3, "atk", 100.0, "攻击", 1, "", 2};
    item->_icon = icon{2001, "2001"};
    item->_weaponQuality = weaponQuality{4, 1.5, 0, 1};
    item->_weaponLv = weaponLv{5, 12, 0.5f};
    // Socer is a double, so the 7 appears as "7.0" in the expected text.
    item->Socer = 7;
    item->qualityInt = 4;

    SaveData d;
    d.Equipment_Has.push_back(item);
    // An item with nothing set goes in the other list. Its rows and strings must be written as
    // null and its members must all still appear, which the second expected text checks.
    d.equipment_Equiped.push_back(std::make_shared<EquipMent>());
    const std::string text = SaveJson::Write(d);
    const std::string written = R"({"GetWeaponLv":)" + kLvRow + R"(,"GetAttribute":)" + kAttrRow +
                                R"(,"GetWeaponQuality":)" + kQualityRow +
                                R"(,"GetEnhance":0,"Attr":[],"GetEquipId":"E17000001","EquipId":"E17000001",)"
                                R"("_weaponTable":)" + kKindRow + R"(,"_attribute":)" + kAttrRow +
                                R"(,"_icon":{"id":2001,"text":"2001"},"_weaponQuality":)" + kQualityRow +
                                R"(,"isEquip":false,"_weaponLv":)" + kLvRow + R"(,"Socer":7.0,"qualityInt":4})";
    const std::string empty =
        R"({"GetWeaponLv":null,"GetAttribute":null,"GetWeaponQuality":null,"GetEnhance":0,"Attr":[],)"
        R"("GetEquipId":null,"EquipId":null,"_weaponTable":null,"_attribute":null,"_icon":null,)"
        R"("_weaponQuality":null,"isEquip":false,"_weaponLv":null,"Socer":0.0,"qualityInt":0})";
    EXPECT_NE(text.find(R"("Equipment_Has":[)" + written + "]"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("equipment_Equiped":[)" + empty + "]"), std::string::npos) << text;
    EXPECT_EQ(SaveJson::Write(SaveJson::Read(text)), text);
}

TEST(SaveData, StringsAreWrittenAsAsciiAndReadBackUnchanged) {
    // The control-character and NUL strings are given explicit lengths; without one, the NUL would
    // end the string early. Characters beyond U+FFFF become a surrogate pair: U+1F600 less 0x10000
    // is 0xF600, whose upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
    const std::pair<std::string, std::string> cases[] = {
        {"quote\" backslash\\ 雾灯", R"("quote\" backslash\\ \u96FE\u706F")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1F\x7F", 3), R"("\u0001\u001F\u007F")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {" !#/<>~'", R"(" !#/<>~'")"},
        {"é€", R"("\u00E9\u20AC")"},
        {"\xF0\x9F\x98\x80 \xF0\xA0\x80\x80", R"("\uD83D\uDE00 \uD840\uDC00")"},  // beyond the BMP: pairs
        {"", R"("")"},
    };
    for (const auto& [value, json] : cases) {
        SCOPED_TRACE(json);
        SaveData d;
        d.PlayerName = value;
        const std::string text = SaveJson::Write(d);
        // unsigned char keeps bytes from 128 up from turning negative where char is signed. The
        // range ends at 126 because DEL (127) is escaped too, although it is ASCII.
        for (unsigned char c : text) ASSERT_TRUE(c >= 32 && c <= 126) << int(c);
        // The comma after the value pins its end, so extra characters behind the expected text
        // would not slip through.
        EXPECT_NE(text.find(R"("PlayerName":)" + json + ","), std::string::npos) << text;
        EXPECT_EQ(SaveJson::Read(text).PlayerName, value);
    }
}

TEST(SaveData, MalformedUtf8IsWrittenAsReplacementCharacter) {
    std::string out;
    // The literal is split because a hex escape takes all hex digits that follow: "\xFFb" would be
    // one escape. FF gives one replacement character. E9 9B is the start of a three-byte sequence
    // cut short and gives one for both bytes. C0 can never start a sequence and 80 is a lone
    // continuation byte, so they give one each.
    SaveJsonWriter::AppendString(out, "a\xFF" "b\xE9\x9B" "c\xC0\x80");
    EXPECT_EQ(out, R"("a\uFFFDb\uFFFDc\uFFFD\uFFFD")");
}

TEST(SaveData, NumberForms) {
    struct Case {
        double value;
        bool isFloat;
        const char* text;
    };
    // A whole double gets ".0" and a whole float does not. Exponents have a sign and at least two
    // digits. Doubles turn to exponent form between 1e16 and 1e17, but the float 1e10 already has
    // it. The float nearest 123456789 is 123456792; its shortest digits that still identify it are
    // 12345679, padded with a zero to 123456790.
    const Case cases[] = {
        {5, false, "5.0"},          {0.5, true, "0.5"},        {1, true, "1"},
        {100, false, "100.0"},      {0.5, false, "0.5"},       {123.45, false, "123.45"},
        {-3, false, "-3.0"},        {-3, true, "-3"},          {0, false, "0.0"},
        {0, true, "0"},             {-0.0, false, "-0.0"},     {0.1, true, "0.1"},
        {0.1, false, "0.1"},        {1.0 / 3, false, "0.3333333333333333"},
        {0.0001, false, "0.0001"},  {0.00001, false, "1E-05"}, {1.5e-7, true, "1.5E-07"},
        {1e16, false, "10000000000000000.0"}, {1e17, false, "1E+17"}, {1.2345e20, false, "1.2345E+20"},
        {123456789, true, "123456790"}, {1e10, true, "1E+10"},   {3.4028234663852886e38, true, "3.4028235E+38"},
        {1.7976931348623157e308, false, "1.7976931348623157E+308"}, {5e-324, false, "5E-324"},
    };
    for (const auto& c : cases) {
        std::string out;
        // The table holds doubles for both kinds. Narrowing here gives the float that is really
        // written, so 0.1 must again come out as "0.1" and not with the digits of its double
        // value.
        if (c.isFloat) SaveJsonWriter::AppendFloat(out, static_cast<float>(c.value));
        else SaveJsonWriter::AppendDouble(out, c.value);
        EXPECT_EQ(out, c.text) << (c.isFloat ? "float " : "double ") << c.value;
    }
}

TEST(SaveData, NumbersReadBackToTheSameBits) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 rng(20240601);
    for (int i = 0; i < 1500; ++i) {
        auto fbits = static_cast<uint32_t>(rng());
        auto dbits = rng();
        // Random bit patterns reach subnormals and extreme exponents, which numbers drawn evenly
        // from a range would hardly ever hit.
        float f = BitsAs<float>(fbits);
        double g = BitsAs<double>(dbits);
        // Non-finite values take a different written form, and a NaN's exact bits need not survive
        // it. They are swapped for a plain value here and tested separately.
        if (!std::isfinite(f)) f = 0.25f;
        if (!std::isfinite(g)) g = 0.25;
        // One round in four uses a value from 0 to 9.99 in steps of a hundredth.
        if (i % 4 == 0) f = static_cast<float>(rng() % 1000) / 100.0f;  // everyday volumes and values
        SaveData d;
        d.MusicValue = f;
        auto item = std::make_shared<EquipMent>();
        item->Socer = g;
        d.Equipment_Has.push_back(item);
        const std::string text = SaveJson::Write(d);
        SaveData back = SaveJson::Read(text);
        // Bits are compared instead of values because == would accept 0 for -0.
        ASSERT_EQ(BitsAs<uint32_t>(back.MusicValue), BitsAs<uint32_t>(f)) << text;
        ASSERT_EQ(BitsAs<uint64_t>(back.Equipment_Has[0]->Socer), BitsAs<uint64_t>(g)) << text;
        ASSERT_EQ(SaveJson::Write(back), text);
    }
}

TEST(SaveData, FloatWhoseTextParsesToAHalfwayDoubleReadsBack) {
    // The only float (with its negative) whose shortest text, read as a double, lands exactly halfway between
    // two floats: narrowing that double would pick the wrong neighbour.
    const float f = BitsAs<float>(uint32_t{0x15AE43FD});
    SaveData d;
    d.MusicValue = f;
    d.SoundValue = -f;
    const std::string text = SaveJson::Write(d);
    EXPECT_NE(text.find(R"("MusicValue":7.038531E-26,"SoundValue":-7.038531E-26)"), std::string::npos) << text;
    // Passing means the text was rounded to a float once. Going through a double rounds twice, and
    // the second rounding starts from a tie that the true decimal value does not have.
    SaveData back = SaveJson::Read(text);
    EXPECT_EQ(BitsAs<uint32_t>(back.MusicValue), BitsAs<uint32_t>(f));
    EXPECT_EQ(BitsAs<uint32_t>(back.SoundValue), BitsAs<uint32_t>(-f));
}

// JSON has no literal for these values, so they are written as quoted names. The reader must
// accept such a string in a number member while still refusing others, such as "loud" in the error
// cases below.
TEST(SaveData, NonFiniteNumbersSurviveAsStrings) {
    SaveData d;
    d.MusicValue = std::numeric_limits<float>::quiet_NaN();
    d.SoundValue = -std::numeric_limits<float>::infinity();
    const std::string text = SaveJson::Write(d);
    EXPECT_NE(text.find(R"("MusicValue":"NaN","SoundValue":"-Infinity")"), std::string::npos) << text;
    SaveData back = SaveJson::Read(text);
    // A NaN is unequal even to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(back.MusicValue));
    EXPECT_EQ(back.SoundValue, -std::numeric_limits<float>::infinity());
}

TEST(SaveData, ChestSlotsKeepTheirOrder) {
    SaveData d = SaveData::DefaultRecord();
    BoxItemData chest{2, "铜宝箱", 0, std::nullopt, 2, 0, 30, "60,30,10", 0};
    platform::DateTime awarded{2026, 7, 4, 18, 5, 9};
    // An empty slot on either side of the chest shows that its index is kept: dropping the nulls
    // would move it from 1 to 0.
    d.Box_GK = {std::nullopt, BoxItemData_GK{chest, awarded}, std::nullopt};
    const std::string text = SaveJson::Write(d);
    // Box_GK is the record's last member, so the closing brace can be part of the match.
    EXPECT_NE(text.find(R"("Box_GK":[null,)" + kChestText + ",null]}"), std::string::npos) << text;

    SaveData back = SaveJson::Read(text);
    ASSERT_EQ(back.Box_GK.size(), 3u);
    EXPECT_FALSE(back.Box_GK[0].has_value());
    ASSERT_TRUE(back.Box_GK[1].has_value());
    EXPECT_EQ(back.Box_GK[1]->boxItemData, chest);
    EXPECT_EQ(back.Box_GK[1]->time, awarded);
    EXPECT_FALSE(back.Box_GK[2].has_value());
    EXPECT_EQ(SaveJson::Write(back), text);
}

TEST(SaveData, ExtraMembersAreIgnored) {
    // An older or newer version's text: unknown members at every level, members in another order.
    const std::string text =
        R"({"Version":3,"PlayerName":"x","OpenId":"o","Box_GK":[{"time":"07/04/2026 18:05:09","gift":[1],)"
        R"("boxItemData":{"id":2,"oldField":"y"}}],"Equipment_Has":[{"EquipId":"E1","legacy":{"a":[1,2]},)"
        R"("_weaponLv":{"lv":2,"coe":1,"coeIsPer":0,"bonus":9},"GetWeaponLv":"not read","GetEquipId":5,)"
        R"("GetEnhance":2}],"Friends":[null,{}],"LV":4})";
    // GetWeaponLv and GetEquipId hold values of the wrong type and still cause no error, since the
    // reader takes those from the fields. GetEnhance is read, which is why 2 arrives below.
    SaveData d = SaveJson::Read(text);
    EXPECT_EQ(d.PlayerName, "x");
    EXPECT_EQ(d.OpenId, "o");
    EXPECT_EQ(d.LV, 4);
    ASSERT_EQ(d.Equipment_Has.size(), 1u);
    EXPECT_EQ(d.Equipment_Has[0]->EquipId, "E1");
    EXPECT_EQ(d.Equipment_Has[0]->GetEnhance(), 2);
    EXPECT_EQ(d.Equipment_Has[0]->_weaponLv, (weaponLv{2, 1, 0}));
    ASSERT_EQ(d.Box_GK.size(), 1u);
    // The default rule also holds inside nested rows: the text gave just the id, and the other
    // chest members equal those of a fresh row.
    EXPECT_EQ(d.Box_GK[0]->boxItemData, BoxItemData{.id = 2});

    // Missing members keep the no-argument defaults.
    EXPECT_FALSE(d.PId.has_value());
    EXPECT_EQ(d.CoinNum, 0);
    EXPECT_EQ(d.MusicValue, 0.0f);
    EXPECT_TRUE(d.equipment_Equiped.empty());
}

TEST(SaveData, UnreadableTextIsReportedNeverDefaulted) {
    struct Case {
        std::string text;
        const char* member;
        const char* problem;
    };
    using namespace std::string_literals;
    // A case is a text, the path of the member at fault and the start of the message. The path is
    // empty when the text as a whole is refused. Texts with a NUL carry the s suffix, as a plain
    // literal would be cut off there. Offsets count from 0: {"CoinNum":5} is 13 bytes long, so the
    // NUL behind it is at 13.
    const Case cases[] = {
        {"", "", "invalid JSON"},
        // Numbers a double cannot hold fail the text as a whole, wherever they sit.
        {R"({"CoinNum":1e400})", "", "invalid JSON"},
        {R"({"MusicValue":-1e400})", "", "invalid JSON"},
        {R"({"Equipment_Has":[{"Socer":1e400}]})", "", "invalid JSON"},
        // One that underflows reads as 0, which an integer member still refuses.
        {R"({"CoinNum":1e-400})", "CoinNum", "expected integer, got number"},
        // The JSON library would stop at a NUL and take what precedes it as the whole text.
        {"{\"CoinNum\":5}\0{\"CoinNum\":9}"s, "", "invalid JSON: a NUL byte at offset 13"},
        {"{\"PlayerName\":\"a\0b\"}"s, "", "invalid JSON: a NUL byte at offset 16"},
        {R"({"CoinNum":5} {"CoinNum":9})", "", "invalid JSON"},
        {R"({"CoinNum":5}x)", "", "invalid JSON"},
        {"{\"LV\":1", "", "invalid JSON"},
        {"[]", "", "expected object, got array"},
        {"null", "", "expected object, got null"},
        {R"({"LV":"12"})", "LV", "expected integer, got string"},
        {R"({"CoinNum":1.5})", "CoinNum", "expected integer, got number 1.5"},
        {R"({"MusicValue":"loud"})", "MusicValue", "expected number, got string"},
        {R"({"PlayerName":7})", "PlayerName", "expected string, got number"},
        {R"({"Equipment_Has":{}})", "Equipment_Has", "expected array, got object"},
        {R"({"Equipment_Has":[{},7]})", "Equipment_Has[1]", "expected object, got number"},
        {R"({"Equipment_Has":[{"Attr":[1,"2"]}]})", "Equipment_Has[0].Attr[1]", "expected integer, got string"},
        {R"({"equipment_Equiped":[{"_weaponTable":{"attrValue1":"x"}}]})",
         "equipment_Equiped[0]._weaponTable.attrValue1", "expected number, got string"},
        {R"({"equipment_Equiped":[{"isEquip":1}]})", "equipment_Equiped[0].isEquip", "expected boolean, got number"},
        {R"({"Box_GK":[null,{"time":"31/12/2026 00:00:00"}]})", "Box_GK[1].time", "invalid date-time"},
        {R"({"Box_GK":[null,{"time":5}]})", "Box_GK[1].time", "expected date-time string, got number"},
        {R"({"Box_GK":[7]})", "Box_GK[0]", "expected object, got number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        try {
            SaveJson::Read(c.text);
            // Records the failure and goes on, so the remaining cases still run. An exception of
            // another type is not caught here and fails the test.
            ADD_FAILURE() << "no error";
        } catch (const SaveJsonError& e) {
            EXPECT_EQ(e.member(), c.member);
            // rfind from position 0 is a prefix test. The message may go on after the expected
            // part, for instance with detail from the JSON library.
            EXPECT_EQ(e.problem().rfind(c.problem, 0), 0u) << e.problem();
        }
        std::string error;
        // The non-throwing form must refuse the same texts and fill in the error.
        EXPECT_FALSE(SaveJson::TryRead(c.text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    SaveJson::TryRead(R"({"Equipment_Has":[{"qualityInt":"4"}]})", &error);
    // The full wording of one message, with the member path in quotes before the problem.
    EXPECT_EQ(error, R"(save member "Equipment_Has[0].qualityInt": expected integer, got string)");
}

// An underflowing number is a readable 0 in a real member.
// A negative zero is written "-0" (a JSON integer) for a float and "-0.0" for a double; both keep their sign.
TEST(SaveData, NegativeZeroReadsBackWithItsSign) {
    SaveData d;
    d.MusicValue = -0.0f;
    auto item = std::make_shared<EquipMent>();
    item->Socer = -0.0;
    d.Equipment_Has.push_back(item);
    const std::string text = SaveJson::Write(d);
    // The comma matters: "-0" alone would also match the start of "-0.0" or "-0.5".
    EXPECT_NE(text.find(R"("MusicValue":-0,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Socer":-0.0,)"), std::string::npos) << text;
    const SaveData back = SaveJson::Read(text);
    // signbit is needed because -0.0 == 0.0, so an equality check would pass with the sign lost.
    EXPECT_TRUE(std::signbit(back.MusicValue));
    EXPECT_TRUE(std::signbit(back.Equipment_Has[0]->Socer));
    EXPECT_EQ(SaveJson::Write(back), text);
    // The opposite direction: a plain 0 must not pick up a sign.
    EXPECT_FALSE(std::signbit(SaveJson::Read(R"({"MusicValue":0})").MusicValue));
}

TEST(SaveData, AnUnderflowingNumberReadsAsZero) {
    // 1e-400 lies far below the smallest double, about 5e-324. The same number is refused in
    // CoinNum, an integer member. The check on Socer accepts a zero of either sign.
    const SaveData d = SaveJson::Read(R"({"MusicValue":1e-400,"Equipment_Has":[{"Socer":-1e-400}]})");
    EXPECT_EQ(d.MusicValue, 0.0f);
    ASSERT_EQ(d.Equipment_Has.size(), 1u);
    EXPECT_EQ(d.Equipment_Has[0]->Socer, 0.0);
}

// Older builds could store a null item; reading skips it with a log line and keeps everything else.
TEST(SaveData, NullItemsAreSkippedWithALogLineAndTheRestIsKept) {
    platform::Engine engine(1);
    engine.log().SetConsole(false);
    // Nulls stand on both sides of the real item. The warnings count positions in the text, so the
    // second null is reported as index 2 although a single item is kept.
    const std::string text = R"({"PId":"1024","Equipment_Has":[null,)" + kItemText +
                             R"(,null],"equipment_Equiped":[null],"CoinNum":98765,"Box_GK":[null,)" + kChestText + "]}";
    const SaveData d = SaveJson::Read(text);
    EXPECT_EQ(d.PId, "1024");
    EXPECT_EQ(d.CoinNum, 98765);
    ASSERT_EQ(d.Equipment_Has.size(), 1u);
    EXPECT_EQ(d.Equipment_Has[0]->EquipId, "E17000001");
    EXPECT_EQ(d.Equipment_Has[0]->GetEnhance(), 3);
    EXPECT_TRUE(d.equipment_Equiped.empty());
    ASSERT_EQ(d.Box_GK.size(), 2u);  // an empty chest slot is not an item: it stays
    EXPECT_FALSE(d.Box_GK[0].has_value());
    EXPECT_TRUE(d.Box_GK[1].has_value());
    std::vector<std::string> warnings;
    // Picks out the warnings, so other log lines do not disturb the exact comparison.
    for (const auto& [type, line] : engine.log().recent())
        if (type == platform::LogType::Warning) warnings.push_back(line);
    EXPECT_EQ(warnings, (std::vector<std::string>{R"(save member "Equipment_Has[0]": a null item was skipped)",
                                                  R"(save member "Equipment_Has[2]": a null item was skipped)",
                                                  R"(save member "equipment_Equiped[0]": a null item was skipped)"}));
    // What is written back holds no null, and reads back the same.
    EXPECT_EQ(SaveJson::Write(SaveJson::Read(SaveJson::Write(d))), SaveJson::Write(d));
}

// A save text takes the fast reader unless that one refuses it; an integer beyond 64 bits in a member we
// do not read makes it refuse, so the same text then goes the other way. Both must read alike.
TEST(SaveData, BothReadingPathsAgree) {
    // Inserts the number right after the opening brace, followed by a comma, so the text must be
    // an object with at least one member. 10^20 is above the 64-bit limit of about 1.8 x 10^19.
    // The text is taken by value, which leaves the caller's copy unchanged for the fast path.
    const auto other = [](std::string text) { return text.insert(1, R"("Z":100000000000000000000,)"); };
    // Besides two full records, these hold cases where two parsers could easily differ: repeated
    // members, a null item, an underflow, a quoted infinity and the largest 32-bit integer.
    const std::string good[] = {RecordWithItemText(), DefaultText("[null,null,null]"),
                                R"({"CoinNum":1,"CoinNum":2,"Equipment_Has":[null,{"Attr":[1,2],"Attr":[3]}]})",
                                R"({"MusicValue":1e-400,"SoundValue":"Infinity","LV":2147483647})"};
    for (const std::string& text : good) {
        SCOPED_TRACE(text);
        // The records are compared through their written text, which covers all members that are
        // saved.
        EXPECT_EQ(SaveJson::Write(SaveJson::Read(text)), SaveJson::Write(SaveJson::Read(other(text))));
    }
    EXPECT_EQ(SaveJson::Read(R"({"CoinNum":1,"CoinNum":2})").CoinNum, 2);  // the last one, as written
    // Two of these are valid JSON numbers that their member cannot hold: 3000000000 exceeds a
    // 32-bit integer, and 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    const std::string bad[] = {R"({"LV":"12"})", R"({"CoinNum":1.5})", R"({"CoinNum":3000000000})",
                               R"({"Equipment_Has":[{"Attr":[1,"2"]}]})", R"({"Box_GK":[null,{"time":5}]})",
                               R"({"equipment_Equiped":[{"_weaponTable":{"attrValue1":1e39}}]})"};
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        std::string fast, slow;
        EXPECT_FALSE(SaveJson::TryRead(text, &fast));
        EXPECT_FALSE(SaveJson::TryRead(other(text), &slow));
        // Equal messages mean that the path taken does not show in what is reported, and that the
        // inserted member is not blamed.
        EXPECT_EQ(fast, slow);
    }
}

TEST(SaveData, WriteReusesTheCallersBuffer) {
    // The buffer starts out filled so that a writer which appends instead of replacing would be
    // caught.
    std::string out = "stale text that must go";
    SaveJson::Write(SaveData::DefaultRecord(), out);
    EXPECT_EQ(out, DefaultText("[]"));
}

}  // namespace
}  // namespace corvane
