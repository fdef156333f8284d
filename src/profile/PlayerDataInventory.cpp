// PlayerData's inventory operations: wearing, taking off, making items, opening chests, level-chest slots.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "data/ReadJson.h"
#include "data/TableError.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/FloatText.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"
#include "profile/PlayerData.h"

namespace corvane {

namespace {

// 1601-01-01 00:00 in DateTime ticks: the start of file time.
constexpr int64_t kFileTimeEpochTicks = 504911232000000000LL;

// Returns the first match, so with duplicate ids the earliest row wins; -1 means no row.
// BoxAddEquip also puts the row number into its error messages.
template <class R>
int IndexById(const std::vector<R>& rows, int id) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id) return static_cast<int>(i);
    return -1;
}

// Compares pointers, not contents: two separate items with equal fields count as different.
bool Holds(const std::vector<EquipMentPtr>& list, const EquipMentPtr& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Matches by pointer too, and leaves the list unchanged when the item is not in it.
void RemoveFirst(std::vector<EquipMentPtr>& list, const EquipMentPtr& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Returns a reference, so the absent name has to be a static; a local one would be gone before the
// caller compares it.
const OptString& KindName(const EquipMent& e) {
    static const OptString kNone;
    return e._weaponTable ? e._weaponTable->name : kNone;
}

// Split at every ',', empty pieces kept, nothing trimmed.
std::vector<std::string> SplitWeights(const std::string& text) {
    // The result has at least one piece: "" gives one empty piece, and "50,30," gives "50", "30"
    // and "". ParseWeight later refuses an empty piece.
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        out.emplace_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// Unlike std::isspace, this ignores the C locale and is defined for negative chars such as UTF-8
// bytes.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A decimal number, blanks around it and a leading '+' allowed; nullopt for anything else (empty text,
// trailing junk, infinities and NaN included).
std::optional<float> ParseWeight(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    // Only one plus sign is dropped. "++5" becomes "+5", which the next test refuses.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    float v = 0;
    // A NaN let through would make every later running sum NaN, and no comparison with the draw
    // could then succeed.
    if (!platform::FloatText::Parse(s, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

// All weights are parsed before any is used, so a bad one fails the call even when the draw would
// have stopped earlier. Positions in the message count from 1, which makes them equal to the
// quality numbers.
std::vector<float> ParseWeights(const std::vector<std::string>& weights) {
    std::vector<float> out;
    out.reserve(weights.size());
    for (size_t i = 0; i < weights.size(); ++i) {
        std::optional<float> w = ParseWeight(weights[i]);
        if (!w)
            throw std::invalid_argument("weight " + std::to_string(i + 1) + " (\"" + weights[i] +
                                        "\") is not a decimal number");
        out.push_back(*w);
    }
    return out;
}

// With weights 50, 30, 20 and r = 60, the sums are 50 and then 80, so the result is 2. The
// comparison is strict: r = 50 also gives 2, and with weights 0, 10 a draw of 0 skips quality 1.
// At r = 100 no sum is greater, and the backward loop gives 3.
int QualityFor(const std::vector<float>& weights, float r) {
    float running = 0;
    for (size_t j = 0; j < weights.size(); ++j) {
        running += weights[j];
        if (running > r) return static_cast<int>(j) + 1;
    }
    // Only at the very top of the range (r = total): the highest quality that can be drawn, not quality 1.
    for (size_t j = weights.size(); j-- > 0;)
        if (weights[j] > 0) return static_cast<int>(j) + 1;
    // Reached for an empty list or when no weight is positive, so the result is at least 1 in
    // every case.
    return 1;
}

// Seconds to add to UTC to get local time at the local moment `local`, by the C library's zone rules.
int64_t MachineOffsetSeconds(const platform::DateTime& local) {
    // A tm counts years from 1900 and months from 0. The -1 in tm_isdst makes mktime decide itself
    // whether daylight saving applies at that moment.
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    // Copied before mktime runs, because mktime normalises its argument and may shift the hour;
    // timegm needs the untouched wall clock. For example, 08:00 in a zone eight hours east is
    // 00:00 UTC to mktime and 08:00 UTC to timegm, and the difference is 28800.
    std::tm asUtc = tm;
    const std::time_t utc = std::mktime(&tm);  // the wall clock read as local time
    if (utc == static_cast<std::time_t>(-1)) return 0;
    const std::time_t wall = timegm(&asUtc);  // the same wall clock read as UTC
    if (wall == static_cast<std::time_t>(-1)) return 0;
    return static_cast<int64_t>(wall) - static_cast<int64_t>(utc);
}

}  // namespace

// --- inventory order ---------------------------------------------------------------------------------

void PlayerData::SortInventory(std::vector<EquipMentPtr>& items) {
    // Names are compared with the arguments swapped, which makes the order descending. Items of
    // quality 3 "A", 5 "B" and 5 "C" end up as C, B, A. Both pointers are dereferenced, so the
    // list must hold no null.
    std::stable_sort(items.begin(), items.end(), [](const EquipMentPtr& a, const EquipMentPtr& b) {
        if (a->qualityInt != b->qualityInt) return a->qualityInt > b->qualityInt;
        return KindName(*b) < KindName(*a);
    });
}

// --- wear, take off, add --------------------------------------------------------------------------------

void PlayerData::AppareEquip(EquipMentPtr item) {
    // Checked before either list changes, so a null item leaves the profile as it was.
    if (!item) throw std::invalid_argument("PlayerData::AppareEquip: no item");
    // The lists are changed as copies and handed back whole, because the setter is what stores
    // them. The parameter's own reference keeps the item alive between the two steps, when neither
    // list holds it.
    std::vector<EquipMentPtr> bag = Equipment_Has();
    RemoveFirst(bag, item);
    SortInventory(bag);
    SetEquipment_Has(std::move(bag));

    std::vector<EquipMentPtr> worn = equipment_Equiped();
    // An item that was not in the bag is still worn, and one already worn is not added again.
    if (!Holds(worn, item)) worn.push_back(item);
    SortInventory(worn);
    Setequipment_Equiped(std::move(worn));
}

void PlayerData::UnfixEquip(EquipMentPtr item) {
    if (!item) throw std::invalid_argument("PlayerData::UnfixEquip: no item");
    std::vector<EquipMentPtr> bag = Equipment_Has();
    // The bag receives the item before the worn list gives it up, so between the two setters it is
    // in both lists rather than in neither.
    if (!Holds(bag, item)) bag.push_back(item);
    SortInventory(bag);
    SetEquipment_Has(std::move(bag));

    std::vector<EquipMentPtr> worn = equipment_Equiped();
    RemoveFirst(worn, item);
    SortInventory(worn);
    Setequipment_Equiped(std::move(worn));
}

void PlayerData::PlayerAddEquip(EquipMentPtr item) {
    if (!item) throw std::invalid_argument("PlayerData::PlayerAddEquip: no item");
    std::vector<EquipMentPtr> bag = Equipment_Has();
    // An item already in the bag is not added again, but the list is still sorted and stored.
    if (!Holds(bag, item)) bag.push_back(item);
    SortInventory(bag);
    SetEquipment_Has(std::move(bag));
}

// --- making items -----------------------------------------------------------------------------------------

int64_t PlayerData::ToFileTimeUtc(const platform::DateTime& local, std::optional<int> offsetMinutes) {
    // Widened to 64 bits before the multiplication. A given offset wins over the machine's zone,
    // even when it is 0.
    const int64_t offsetSeconds = offsetMinutes ? int64_t{*offsetMinutes} * 60 : MachineOffsetSeconds(local);
    // For local 1601-01-01 08:00 with offset 480, eight hours of ticks less 480 x 60 = 28800
    // seconds of ticks gives 0, the start of file time.
    return local.Ticks() - kFileTimeEpochTicks - offsetSeconds * platform::DateTime::kTicksPerSecond;
}

std::optional<int> PlayerData::EffectiveUtcOffsetMinutes() {
    if (utcOffsetMinutes) return utcOffsetMinutes;
    auto* app = platform::Engine::Get().GetSystem<platform::Application>();
    // Without an Application system the setting counts as unset.
    const std::optional<std::string> text = app ? app->FindSetting(kUtcOffsetSetting) : std::nullopt;
    if (!text) return std::nullopt;
    int minutes = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, minutes);
    // from_chars accepts a minus sign but neither a plus sign nor leading blanks, and the test on
    // ptr refuses trailing text: "-90" passes, while "+480" and "480min" do not. Both ends of the
    // range, -1440 and 1440, are allowed.
    if (ec == std::errc() && ptr == end && minutes >= -24 * 60 && minutes <= 24 * 60) return minutes;
    // NewEquipId comes here for each new item, so the text already reported is remembered to keep
    // the warning from repeating; a different bad text is reported anew.
    if (badUtcOffsetText_ != *text) {
        badUtcOffsetText_ = *text;
        platform::Debug::LogWarning(std::string("PlayerData: the setting \"") + kUtcOffsetSetting +
                                    "\" is not a whole number of minutes within a day; using the machine's time zone");
    }
    return std::nullopt;
}

std::string PlayerData::NewEquipId() {
    platform::Engine& engine = platform::Engine::Get();
    const int64_t fileTime = ToFileTimeUtc(engine.Now(), EffectiveUtcOffsetMinutes());
    // The upper bound is excluded. The suffix lets ids made at the same clock reading differ.
    const int suffix = engine.random().Range(0, 1000);
    return std::to_string(fileTime) + std::to_string(suffix);
}

EquipMentPtr PlayerData::CreatEquip(const weaponTable& kind, int quality) {
    auto item = std::make_shared<EquipMent>(NewEquipId(), kind, quality);
    // The item is in the bag before the caller gets it, so callers must not add it themselves.
    PlayerAddEquip(item);
    return item;
}

EquipMentPtr PlayerData::CreatEquip(int quality) {
    const std::vector<weaponTable>& kinds = ReadJson::Instance()->WeaponTables;
    // Must come before the draw: with no rows the upper bound would be -1 and there would be no
    // row to index.
    if (kinds.empty()) throw TableError("weaponTable", TableError::kNoRow, "", "the table is empty: no kind to make an item of");
    // [0, n - 1): the last kind row is never drawn; a one-row table gives row 0.
    const int index = platform::Engine::Get().random().Range(0, static_cast<int>(kinds.size()) - 1);
    const weaponTable kind = kinds[static_cast<size_t>(index)];
    return CreatEquip(kind, quality);
}

void PlayerData::CreatEquip(int id, int lv, int quality) {
    const std::vector<weaponTable>& kinds = ReadJson::Instance()->WeaponTables;
    auto byId = std::find_if(kinds.begin(), kinds.end(), [id](const weaponTable& k) { return k.equipId == id; });
    // Once byId is a real row, the name search below matches that row at the latest, so its result
    // can be dereferenced unchecked.
    if (byId == kinds.end())
        throw TableError("weaponTable", TableError::kNoRow, "equipId", "no row with equipId " + std::to_string(id));
    // The first row bearing that name (it may be an earlier one than byId).
    const weaponTable kind = *std::find_if(kinds.begin(), kinds.end(), [&](const weaponTable& k) { return k.name == byId->name; });
    auto item = std::make_shared<EquipMent>(NewEquipId(), kind, quality, lv);
    PlayerAddEquip(item);
}

EquipMentPtr PlayerData::CreatEquip(const weaponTable& kind) {
    auto item = std::make_shared<EquipMent>(NewEquipId(), kind);
    PlayerAddEquip(item);
    return item;
}

// --- chests -------------------------------------------------------------------------------------------------

int PlayerData::GetQuality(const std::vector<std::string>& weights, float r) { return QualityFor(ParseWeights(weights), r); }

int PlayerData::GetQuality(const std::vector<std::string>& weights) {
    const std::vector<float> parsed = ParseWeights(weights);
    // Added in the same order and precision as the running sum in QualityFor, so the total equals
    // the last sum there.
    float total = 0;
    for (float w : parsed) total += w;
    // The float bound selects the fractional Range; whole-number bounds would select the one that
    // excludes its upper end.
    const float r = platform::Engine::Get().random().Range(0.0f, total);
    return QualityFor(parsed, r);
}

std::vector<EquipMentPtr> PlayerData::BoxAddEquip(int boxId) {
    const ReadJson& tables = *ReadJson::Instance();
    const int boxRow = IndexById(tables.BoxItemDatas, boxId);
    if (boxRow < 0)
        throw TableError("box", TableError::kNoRow, "id", "no row with id " + std::to_string(boxId) + ": the chest cannot be opened");
    const BoxItemData box = tables.BoxItemDatas[static_cast<size_t>(boxRow)];
    const std::vector<std::string> weights = SplitWeights(TextOf(box.rata));
    // Looked up before the loop, so a missing row stops the opening with no item made.
    const int configRow = IndexById(tables.GameConfigs, 4);
    if (configRow < 0)
        throw TableError("gameConfig", TableError::kNoRow, "id", "no row with id 4 (the number of items a chest yields)");
    const int count = tables.GameConfigs[static_cast<size_t>(configRow)].parameter;

    // The lambda below reads this list by reference, so its message counts the items made at the
    // moment of failure: if the third of five fails, it says 2 of 5.
    std::vector<EquipMentPtr> made;
    // Items already made stay in the bag (each was saved as it was added); the error says how many.
    const auto fail = [&](const std::string& why) {
        return std::runtime_error("opening chest " + std::to_string(boxId) + " failed after " + std::to_string(made.size()) +
                                  " of " + std::to_string(count) + " items (those stay in the bag, saved): " + why);
    };
    // A count of 0 or less makes nothing and returns an empty list; the weights are then not
    // parsed either.
    for (int i = 0; i < count; ++i) {
        int q = 0;
        try {
            q = GetQuality(weights);
        } catch (const std::invalid_argument& e) {
            throw fail(TableError("box", boxRow, "rata", e.what()).what());
        }
        // The quality is the weight's position, so a chest with more weights than the table has
        // qualities can draw one without a row. Testing here stops that before an item is made.
        if (IndexById(tables.WeaponQualities, q) < 0)
            throw fail(TableError("box", boxRow, "rata",
                                  "weight " + std::to_string(q) + " gives quality " + std::to_string(q) +
                                      ", which the \"weaponQuality\" table does not have")
                           .what());
        platform::Debug::Log("装备品质" + platform::ToString(q));
        EquipMentPtr item;
        try {
            // The int argument picks the overload that draws a random kind.
            item = CreatEquip(q);
        } catch (const std::exception& e) {
            throw fail(e.what());
        }
        // Added only once CreatEquip has returned, so the count covers finished items only.
        made.push_back(item);
        const std::string lv = item->_weaponLv ? platform::ToString(item->_weaponLv->lv) : std::string();
        platform::Debug::Log("福利宝箱开,获取" + lv + TextOf(item->_weaponTable ? item->_weaponTable->name : OptString()));
    }
    return made;
}

bool PlayerData::IsAddBox_GK() const {
    const auto& slots = BoxItem_GK();
    return std::any_of(slots.begin(), slots.end(), [](const std::optional<BoxItemData_GK>& s) { return !s.has_value(); });
}

void PlayerData::AddBox_GK(int boxID) {
    // Works on a copy; the live slots change only through SetBoxItem_GK. The list is never
    // lengthened, so a list without slots takes no chest.
    std::vector<std::optional<BoxItemData_GK>> slots = BoxItem_GK();
    auto slot = std::find_if(slots.begin(), slots.end(), [](const std::optional<BoxItemData_GK>& s) { return !s.has_value(); });
    if (slot != slots.end()) {
        const auto& boxes = ReadJson::Instance()->BoxItemDatas;
        const int row = IndexById(boxes, boxID);
        if (row >= 0) {
            *slot = BoxItemData_GK{boxes[static_cast<size_t>(row)], platform::Engine::Get().Now()};
            // Returns at once because the setter has already asked for the save; falling through
            // would ask again.
            SetBoxItem_GK(std::move(slots));  // stores the save
            return;
        }
        // A slot holding no chest row could never be opened; keep the slot free instead.
        platform::Debug::LogError(TableError("box", TableError::kNoRow, "id",
                                             "no row with id " + std::to_string(boxID) + ": the level chest is not awarded")
                                      .what());
    }
    SavaDataByWxStorage();
}

}  // namespace corvane
