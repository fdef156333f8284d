// The 25 configuration table records and the awarded level chest; plain data read from JSON by member name.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/RecordFields.h"
#include "platform/DateTime.h"

namespace corvane {

// A string that may be absent (JSON null or a missing member), which is not the same as "".
using OptString = std::optional<std::string>;

// The text of an optional string, "" when absent.
inline const std::string& TextOf(const OptString& s) {
    // The static gives absent strings one shared object that lives until the program ends, so a
    // reference can be returned without copying.
    static const std::string kEmpty;
    // The result refers either to kEmpty or into s itself, so a caller must not keep it after s
    // has been changed or destroyed. Absent and "" give the same text here; code that must tell
    // them apart has to test the optional.
    return s ? *s : kEmpty;
}

// "box": the kinds of treasure chest.
struct BoxItemData {
    // Lookups by id take the first matching row, so ids should be unique. The validator also wants
    // ids 3 to 7 present, because those chests are awarded after a stage.
    int id = 0;
    OptString name;
    // A 0/1 mark rather than a count: 1 makes the row a welfare chest, and `text` is then
    // required.
    int adNum = 0;
    OptString text;
    // A frame index from 0 to 5, so 0 is valid here, unlike the 1 to 5 qualities of the equipment
    // tables.
    int quality = 0;
    int itemValue = 0;
    int time = 0;
    // Comma-separated decimal weights, one per quality from 1 upwards and at most five. "60,30,10"
    // weighs qualities 1, 2 and 3 by 60, 30 and 10.
    OptString rata;
    int show = 0;

    // Memberwise, so an absent string differs from "" and two rows are equal only when every field
    // is.
    friend bool operator==(const BoxItemData&, const BoxItemData&) = default;
};
template <>
struct RecordFields<BoxItemData> {
    // The tuple deduces a type per entry, so int, string and list members can stand in one list. A
    // new member needs an entry here as well, or the assertion at the end of this header stops the
    // build.
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(BoxItemData, id),
        CORVANE_FIELD(BoxItemData, name),
        CORVANE_FIELD(BoxItemData, adNum),
        CORVANE_FIELD(BoxItemData, text),
        CORVANE_FIELD(BoxItemData, quality),
        CORVANE_FIELD(BoxItemData, itemValue),
        CORVANE_FIELD(BoxItemData, time),
        CORVANE_FIELD(BoxItemData, rata),
        CORVANE_FIELD(BoxItemData, show)};
};

// "weaponTable": the kinds of equipment.
struct weaponTable {
    // The key of the row, which "sevenSignIn" names in its `equipid`. The validator requires it to
    // be unique.
    int equipId = 0;
    int Column1 = 0;
    // The slot type, 1 to 4. Each of the four needs at least one row, because merging makes a kind
    // of the same type.
    int type = 0;
    OptString name;
    OptString tips;
    int attrId1 = 0;
    // A float, so a decimal such as 0.1 is held with less precision than in the double fields of
    // other records, and comparing it with a double 0.1 gives false.
    float attrValue1 = 0;
    // The id of an "icon" row, not an on/off flag. The texture is then found by this number
    // written in decimal.
    int show = 0;

    friend bool operator==(const weaponTable&, const weaponTable&) = default;
};
template <>
struct RecordFields<weaponTable> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(weaponTable, equipId),
        CORVANE_FIELD(weaponTable, Column1),
        CORVANE_FIELD(weaponTable, type),
        CORVANE_FIELD(weaponTable, name),
        CORVANE_FIELD(weaponTable, tips),
        CORVANE_FIELD(weaponTable, attrId1),
        CORVANE_FIELD(weaponTable, attrValue1),
        CORVANE_FIELD(weaponTable, show)};
};

// "attribute": player attributes; `per` absent or non-empty marks a percentage attribute, only "" a flat one.
struct Attribute {
    // Id 9 is tied to the key "exp": a buff on attribute 9 counts as in-stage experience, so
    // neither the id nor the key can move to another row alone.
    int id = 0;
    OptString attrName;
    double value = 0;
    OptString text;
    // A factor on what equipment and buffs contribute to this attribute, so 0 cancels those
    // contributions.
    int coe = 0;
    OptString per;
    int scoreValue = 0;

    friend bool operator==(const Attribute&, const Attribute&) = default;
};
template <>
struct RecordFields<Attribute> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(Attribute, id),
        CORVANE_FIELD(Attribute, attrName),
        CORVANE_FIELD(Attribute, value),
        CORVANE_FIELD(Attribute, text),
        CORVANE_FIELD(Attribute, coe),
        CORVANE_FIELD(Attribute, per),
        CORVANE_FIELD(Attribute, scoreValue)};
};

// "icon": icon pictures.
struct icon {
    int id = 0;
    // The texture name. It has to be the decimal form of `id`, such as "12" for id 12, because
    // other tables refer to the picture by number.
    OptString text;

    friend bool operator==(const icon&, const icon&) = default;
};
template <>
struct RecordFields<icon> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(icon, id),
        CORVANE_FIELD(icon, text)};
};

// "weaponQuality": equipment qualities 1-5.
struct weaponQuality {
    int id = 0;
    // Factor on an item's main stat; the validator wants it above 0.
    double coe = 0;
    int Column2 = 0;
    int entryNum = 0;

    friend bool operator==(const weaponQuality&, const weaponQuality&) = default;
};
template <>
struct RecordFields<weaponQuality> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(weaponQuality, id),
        CORVANE_FIELD(weaponQuality, coe),
        CORVANE_FIELD(weaponQuality, Column2),
        CORVANE_FIELD(weaponQuality, entryNum)};
};

// "bless": blessings granted after numbers of watched videos.
struct BlessItemData {
    int id = 0;
    // Names a row of "buffTable", not of "attribute".
    int attId = 0;
    OptString property;
    int duration = 0;
    int adCumulativeTimes = 0;

    friend bool operator==(const BlessItemData&, const BlessItemData&) = default;
};
template <>
struct RecordFields<BlessItemData> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(BlessItemData, id),
        CORVANE_FIELD(BlessItemData, attId),
        CORVANE_FIELD(BlessItemData, property),
        CORVANE_FIELD(BlessItemData, duration),
        CORVANE_FIELD(BlessItemData, adCumulativeTimes)};
};

// "sevenSignIn": seven-day sign-in rewards, one row per day in day order.
struct SevenSignInItemData {
    // Must equal the row position plus 1, so row 0 is day 1 and row 6 is day 7.
    int day = 0;
    // 0 means the day gives no equipment, and `lv` and `quality` are then not checked. Otherwise
    // it is an `equipId` of "weaponTable", `lv` needs a "weaponLv" row and `quality` is 1 to 5.
    int equipid = 0;
    int lv = 0;
    int quality = 0;
    // Non-zero means the day gives coins, with the amount in `itemNum1`; the second pair works the
    // same way for experience. A day with both ids and `equipid` at 0 gives nothing.
    int itemId1 = 0;
    int itemNum1 = 0;
    int itemId2 = 0;
    int itemNum2 = 0;

    friend bool operator==(const SevenSignInItemData&, const SevenSignInItemData&) = default;
};
template <>
struct RecordFields<SevenSignInItemData> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(SevenSignInItemData, day),
        CORVANE_FIELD(SevenSignInItemData, equipid),
        CORVANE_FIELD(SevenSignInItemData, lv),
        CORVANE_FIELD(SevenSignInItemData, quality),
        CORVANE_FIELD(SevenSignInItemData, itemId1),
        CORVANE_FIELD(SevenSignInItemData, itemNum1),
        CORVANE_FIELD(SevenSignInItemData, itemId2),
        CORVANE_FIELD(SevenSignInItemData, itemNum2)};
};

// "Exp_color": colours per quality.
struct Exp_color {
    // The quality, 1 to 5, that the two colours belong to; both are HTML colour texts such as
    // "#FFCC00".
    int id = 0;
    OptString type;
    OptString lightColor;
    OptString nameColor;

    friend bool operator==(const Exp_color&, const Exp_color&) = default;
};
template <>
struct RecordFields<Exp_color> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(Exp_color, id),
        CORVANE_FIELD(Exp_color, type),
        CORVANE_FIELD(Exp_color, lightColor),
        CORVANE_FIELD(Exp_color, nameColor)};
};

// "lv": profile levels, read by position (index L-1 is level L).
struct LvItemData {
    int lv = 0;
    // The experience required on this level. It must be above 0, since a requirement of 0 would
    // let the level-up repeat without end.
    int exp = 0;

    friend bool operator==(const LvItemData&, const LvItemData&) = default;
};
template <>
struct RecordFields<LvItemData> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(LvItemData, lv),
        CORVANE_FIELD(LvItemData, exp)};
};

// "weaponLv": equipment levels.
struct weaponLv {
    // Looked up by value, not by position. Items are made at the profile's level, so each level of
    // the "lv" table needs a row here.
    int lv = 0;
    int coe = 0;
    float coeIsPer = 0;

    friend bool operator==(const weaponLv&, const weaponLv&) = default;
};
template <>
struct RecordFields<weaponLv> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(weaponLv, lv),
        CORVANE_FIELD(weaponLv, coe),
        CORVANE_FIELD(weaponLv, coeIsPer)};
};

// "weaponEntry": random extra entries of equipment.
struct weaponEntry {
    int id = 0;
    // Qualities 3, 4 and 5 need at least two rows each, because the draw leaves out a quality's
    // last row.
    int quality = 0;
    int attrId1 = 0;
    double attrValue1 = 0;
    OptString text;
    int weight = 0;

    friend bool operator==(const weaponEntry&, const weaponEntry&) = default;
};
template <>
struct RecordFields<weaponEntry> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(weaponEntry, id),
        CORVANE_FIELD(weaponEntry, quality),
        CORVANE_FIELD(weaponEntry, attrId1),
        CORVANE_FIELD(weaponEntry, attrValue1),
        CORVANE_FIELD(weaponEntry, text),
        CORVANE_FIELD(weaponEntry, weight)};
};

// "weaponIntensify": enhancement levels, read by position (index E is enhancement level E).
struct weaponIntensify {
    int id = 0;
    // A chance from 0 to 1, not a percentage: 0.75 rather than 75. The same holds for `adRate`.
    double successRate = 0;
    double adRate = 0;
    // A relative gain on the main stat, so -1 or lower would bring the stat to 0 or below. It
    // should not fall from one row to the next, or enhancing would weaken the item.
    double numericalIncrease = 0;

    friend bool operator==(const weaponIntensify&, const weaponIntensify&) = default;
};
template <>
struct RecordFields<weaponIntensify> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(weaponIntensify, id),
        CORVANE_FIELD(weaponIntensify, successRate),
        CORVANE_FIELD(weaponIntensify, adRate),
        CORVANE_FIELD(weaponIntensify, numericalIncrease)};
};

// "enemy": monster kinds.
struct EnemyData {
    int id = 0;
    int type = 0;
    OptString name;
    // A text key of the model here, whereas `show` in "weaponTable", "buffTable" and "item" is the
    // integer id of an icon.
    OptString show;
    int gold = 0;
    OptString configName;

    friend bool operator==(const EnemyData&, const EnemyData&) = default;
};
template <>
struct RecordFields<EnemyData> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(EnemyData, id),
        CORVANE_FIELD(EnemyData, type),
        CORVANE_FIELD(EnemyData, name),
        CORVANE_FIELD(EnemyData, show),
        CORVANE_FIELD(EnemyData, gold),
        CORVANE_FIELD(EnemyData, configName)};
};

// "level": stages, read by position (index S-1 is stage S). The documents also carry a scene-template
// member between `map` and `monster`; it is not read.
struct LevelData {
    int id = 0;
    OptString mapName;
    OptString map;
    // Ids of "enemy" rows. Spawning uses entries 0 and 1, so this list and `bossMonster` need at
    // least two ids; a missing or null member gives an empty list.
    std::vector<int> monster;
    std::vector<int> bossMonster;
    // A whole-number health multiplier for the stage, above 0 and not lower than that of the stage
    // before.
    int hp = 0;
    // A percentage from 1 to 100; at 0 no monster would spawn.
    int weight1 = 0;
    int weight2 = 0;
    int distance = 0;
    std::vector<int> win;
    std::vector<int> fail;
    // Experience per boss: the settlement credits it times the number of bosses at once, so 30
    // with 21 bosses gives 630.
    int exp = 0;

    friend bool operator==(const LevelData&, const LevelData&) = default;
};
template <>
struct RecordFields<LevelData> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(LevelData, id),
        CORVANE_FIELD(LevelData, mapName),
        CORVANE_FIELD(LevelData, map),
        CORVANE_FIELD(LevelData, monster),
        CORVANE_FIELD(LevelData, bossMonster),
        CORVANE_FIELD(LevelData, hp),
        CORVANE_FIELD(LevelData, weight1),
        CORVANE_FIELD(LevelData, weight2),
        CORVANE_FIELD(LevelData, distance),
        CORVANE_FIELD(LevelData, win),
        CORVANE_FIELD(LevelData, fail),
        CORVANE_FIELD(LevelData, exp)};
};

// "buffTable": buffs, each raising up to three attributes.
struct BuffTable {
    int id = 0;
    int type = 0;
    int Column2 = 0;
    OptString name;
    OptString text;
    int quality = 0;
    // The attribute slots are pairs of id and value. Slot 1 must name an attribute; in slots 2 and
    // 3 an id of 0 means unused, and the value should then be 0 too.
    int attrId1 = 0;
    double attrValue1 = 0;
    int attrId2 = 0;
    double attrValue2 = 0;
    int attrId3 = 0;
    double attrValue3 = 0;
    int show = 0;

    friend bool operator==(const BuffTable&, const BuffTable&) = default;
};
template <>
struct RecordFields<BuffTable> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(BuffTable, id),
        CORVANE_FIELD(BuffTable, type),
        CORVANE_FIELD(BuffTable, Column2),
        CORVANE_FIELD(BuffTable, name),
        CORVANE_FIELD(BuffTable, text),
        CORVANE_FIELD(BuffTable, quality),
        CORVANE_FIELD(BuffTable, attrId1),
        CORVANE_FIELD(BuffTable, attrValue1),
        CORVANE_FIELD(BuffTable, attrId2),
        CORVANE_FIELD(BuffTable, attrValue2),
        CORVANE_FIELD(BuffTable, attrId3),
        CORVANE_FIELD(BuffTable, attrValue3),
        CORVANE_FIELD(BuffTable, show)};
};

// "levelHpConfig": the spawn sequence of a stage, read by position: one row per spawn.
struct LevelHpConfig {
    int id = 0;
    // 0 or 1. The table needs exactly 21 rows with 1, the number the stage caption counts up to.
    int isBoss = 0;
    double hp = 0;

    friend bool operator==(const LevelHpConfig&, const LevelHpConfig&) = default;
};
template <>
struct RecordFields<LevelHpConfig> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(LevelHpConfig, id),
        CORVANE_FIELD(LevelHpConfig, isBoss),
        CORVANE_FIELD(LevelHpConfig, hp)};
};

// "eitherDrop": buff gates offered in pairs on the stage.
struct EitherDrop {
    // The id of a "buffTable" row rather than a key of this table, so it is not required to be
    // unique.
    int id = 0;
    OptString buff;
    int weight = 0;
    // The gate group, 1 to 6. Each group needs a row with a positive weight, as the spawner draws
    // from all six.
    int type = 0;

    friend bool operator==(const EitherDrop&, const EitherDrop&) = default;
};
template <>
struct RecordFields<EitherDrop> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(EitherDrop, id),
        CORVANE_FIELD(EitherDrop, buff),
        CORVANE_FIELD(EitherDrop, weight),
        CORVANE_FIELD(EitherDrop, type)};
};

// "inGameLv": in-stage levels, read by position (index L-1 is in-stage level L).
struct InGameLevel {
    int id = 0;
    int exp = 0;
    int show = 0;
    OptString title;
    // Must name a "buffTable" row; unlike the buffs of "GM", 0 does not mean none here.
    int buffId = 0;
    int attrId = 0;
    int attrValue = 0;

    friend bool operator==(const InGameLevel&, const InGameLevel&) = default;
};
template <>
struct RecordFields<InGameLevel> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(InGameLevel, id),
        CORVANE_FIELD(InGameLevel, exp),
        CORVANE_FIELD(InGameLevel, show),
        CORVANE_FIELD(InGameLevel, title),
        CORVANE_FIELD(InGameLevel, buffId),
        CORVANE_FIELD(InGameLevel, attrId),
        CORVANE_FIELD(InGameLevel, attrValue)};
};

// "monsterDrop": what a killed monster may drop.
struct MonsterDrop {
    // The id of the "buffTable" row that drops, drawn by `weight`; at least one row needs a
    // positive weight.
    int id = 0;
    OptString description;
    int weight = 0;

    friend bool operator==(const MonsterDrop&, const MonsterDrop&) = default;
};
template <>
struct RecordFields<MonsterDrop> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(MonsterDrop, id),
        CORVANE_FIELD(MonsterDrop, description),
        CORVANE_FIELD(MonsterDrop, weight)};
};

// "bossDrop": loaded but not read by the game.
struct BossDrop {
    int id = 0;
    int weight = 0;

    friend bool operator==(const BossDrop&, const BossDrop&) = default;
};
template <>
struct RecordFields<BossDrop> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(BossDrop, id),
        CORVANE_FIELD(BossDrop, weight)};
};

// "triadsDrop": buffs offered by the three-choice screen.
struct TriadsDrop {
    int id = 0;
    int weight = 0;
    int starNum = 0;
    int type = 0;
    // 1 marks a row that the first screen may offer, 0 one for later screens. The spelling is the
    // member name in the documents, which is matched exactly, so renaming the field would leave it
    // at 0.
    int frist = 0;

    friend bool operator==(const TriadsDrop&, const TriadsDrop&) = default;
};
template <>
struct RecordFields<TriadsDrop> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(TriadsDrop, id),
        CORVANE_FIELD(TriadsDrop, weight),
        CORVANE_FIELD(TriadsDrop, starNum),
        CORVANE_FIELD(TriadsDrop, type),
        CORVANE_FIELD(TriadsDrop, frist)};
};

// "gameConfig": named constants (id 4: equipment items per chest).
struct gameConfig {
    int id = 0;
    OptString name;
    // The constant itself, found through `id`. For id 4 it must be at least 1, or a chest would
    // yield no items.
    int parameter = 0;
    OptString Column3;

    friend bool operator==(const gameConfig&, const gameConfig&) = default;
};
template <>
struct RecordFields<gameConfig> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(gameConfig, id),
        CORVANE_FIELD(gameConfig, name),
        CORVANE_FIELD(gameConfig, parameter),
        CORVANE_FIELD(gameConfig, Column3)};
};

// "boxDrop": the adventure buff pool of the prepare screen.
struct BoxDrop {
    // Names a "buffTable" row; despite the table's name it is not a chest id of "box".
    int id = 0;
    int weight = 0;

    friend bool operator==(const BoxDrop&, const BoxDrop&) = default;
};
template <>
struct RecordFields<BoxDrop> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(BoxDrop, id),
        CORVANE_FIELD(BoxDrop, weight)};
};

// "item": items (id 1005 is the clone item).
struct Item {
    int id = 0;
    OptString name;
    OptString test;
    int type = 0;
    int quality = 0;
    int value = 0;
    // Within Item this member hides the record type of the same name; code inside the struct that
    // needs the type has to write corvane::icon.
    OptString icon;
    // The id of an "icon" row, checked separately from the text in `icon`.
    int show = 0;
    int max = 0;

    friend bool operator==(const Item&, const Item&) = default;
};
template <>
struct RecordFields<Item> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(Item, id),
        CORVANE_FIELD(Item, name),
        CORVANE_FIELD(Item, test),
        CORVANE_FIELD(Item, type),
        CORVANE_FIELD(Item, quality),
        CORVANE_FIELD(Item, value),
        CORVANE_FIELD(Item, icon),
        CORVANE_FIELD(Item, show),
        CORVANE_FIELD(Item, max)};
};

// "GM": rows of the console panel.
struct GM {
    // A "buffTable" id, or 0 for no buff; `buff2` follows the same rule.
    int buff1 = 0;
    int buff2 = 0;
    // The key of the value the console shows, one of TableValidator::GetValueKeys(). Another text
    // would read as 0.
    OptString get;
    int id = 0;
    OptString name;
    OptString value;

    friend bool operator==(const GM&, const GM&) = default;
};
template <>
struct RecordFields<GM> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(GM, buff1),
        CORVANE_FIELD(GM, buff2),
        CORVANE_FIELD(GM, get),
        CORVANE_FIELD(GM, id),
        CORVANE_FIELD(GM, name),
        CORVANE_FIELD(GM, value)};
};

// One awarded level chest in the save record: a copy of its chest row and the moment it was awarded.
struct BoxItemData_GK {
    // A copy, so the chest keeps the values it was awarded with even when the table changes later.
    // The optional keeps a record without a chest row apart from one whose row has default values.
    std::optional<BoxItemData> boxItemData;
    // The moment of the award; the row's own `time` is a separate int inside boxItemData.
    platform::DateTime time;

    friend bool operator==(const BoxItemData_GK&, const BoxItemData_GK&) = default;
};
// Listed like the table records so that it goes through the same field machinery, but it has no
// key in TableKeys because it belongs to the save record.
template <>
struct RecordFields<BoxItemData_GK> {
    static constexpr auto list = std::tuple{
        CORVANE_FIELD(BoxItemData_GK, boxItemData),
        CORVANE_FIELD(BoxItemData_GK, time)};
};

// A member added to a record but not to its list would silently never be read or written.
template <class... R>
constexpr bool EveryListIsComplete() {
    // The fold joins one compile-time result per type with &&, so a single incomplete list makes
    // the whole result false.
    return (ListsEveryMemberOnce<R>() && ...);
}
// The types are written out here and not taken from TableRecordTypes, so a new record has to be
// added to this call too or its list goes unchecked.
static_assert(EveryListIsComplete<BoxItemData, weaponTable, Attribute, icon, weaponQuality, BlessItemData,
                                  SevenSignInItemData, Exp_color, LvItemData, weaponLv, weaponEntry, weaponIntensify,
                                  EnemyData, LevelData, BuffTable, LevelHpConfig, EitherDrop, InGameLevel, MonsterDrop,
                                  BossDrop, TriadsDrop, gameConfig, BoxDrop, Item, GM, BoxItemData_GK>(),
              "a record's RecordFields list must name each of its members once");

}  // namespace corvane
