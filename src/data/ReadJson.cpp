/*
 * Loads the game's data tables and icons, and reads and uploads the save record. Awake leads to
 * Read, which starts one routine per table; the routine that brings JsonNum up to JsonTotalNum
 * goes on to index the attributes and request the icons, and the icon completions lead to the
 * event that announces the data as ready. Tables edited during play take a separate path:
 * StageTables parses them aside and TakeStagedTables swaps them in.
 */
#include "data/ReadJson.h"

#include <cstddef>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "core/DevControls.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/TableParser.h"
#include "online/AppInterface.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/WholeFile.h"
#include "platform/Texture.h"
#include "platform/ui/ColorUtility.h"
#include "profile/SaveJson.h"

namespace corvane {

using platform::AssetHandle;
namespace Debug = platform::Debug;

// savaData starts as the default record, so it is usable before, or without, a successful
// LoadLocalSave.
ReadJson::ReadJson() : savaData(SaveData::DefaultRecord()) {}

ReadJson::ReadJson(std::string audioPoolKey, std::vector<std::shared_ptr<platform::Sprite>> qualityImages)
    : qualityImage(std::move(qualityImages)), audioPool(std::move(audioPoolKey)), savaData(SaveData::DefaultRecord()) {}

// Can run twice on one object, from Awake and again from Instance() when that created it, so
// anything added here must bear repeating.
void ReadJson::Initialize() { platform::GameObject::KeepAcrossScenes(gameObject()); }

// Both branches end in Read(): at once when audioPool is empty, otherwise from the audio request's
// completion, whether that succeeded or not.
void ReadJson::Awake() {
    MonoSingleton<ReadJson>::Awake();
    // Before anything can store a new save: an unreadable stored text is set aside now.
    (void)ReadStoredSave();

    platform::Application::Get().SetTargetFrameRate(kTargetFrameRate);
    if (audioPool.empty()) {
        Debug::LogWarning("ReadJson: no audio model (audioPool) set; loading the tables without it");
        Read();
        return;
    }
    audioRequest_ = platform::AssetCatalogue::Get().Instantiate(audioPool);
    audioRequest_->Completed.Add(this, [this](const AssetHandle& h) {
        // Without sound the game still plays: the tables load either way.
        if (!h->Succeeded()) Debug::LogError("ReadJson: the audio model could not be made: " + h->Error());
        Read();
    });
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// to the caller's temporary string would dangle after the first suspension. The list is a
// reference and must outlive the routine.
template <class R>
platform::Routine ReadJson::IELoadJson(std::string name, std::vector<R>& list) {
    AssetHandle request = platform::Assets::Load<platform::TextAsset>(name);
    while (!request->IsDone()) co_await platform::NextFrame{};

    auto text = request->Result<platform::TextAsset>();
    if (!text) throw TableError(name, TableError::kNoRow, "", "the document could not be loaded: " + request->Error());
    // Parsing goes into a separate vector, so a TableError leaves the list untouched and also
    // skips the count below.
    std::vector<R> rows = ParseTable<R>(name, text->text());
    list.insert(list.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));

    // Counted after the rows are in place, so whichever table finishes last, OnAllTablesLoaded
    // sees the rows of those counted before it.
    JsonNum += 1;
    if (JsonNum >= JsonTotalNum) OnAllTablesLoaded();
}

void ReadJson::Read() {
    // The second argument is a tag whose nested type is the table's record type, which lets one
    // generic lambda start a differently typed load per table.
    ForEachTable([this](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        StartRoutine(IELoadJson<R>(std::string(key), ListOf<R>()));
    });
}

// Rebuilds the name lookup from scratch, so it can run again after a table swap. A repeated
// attrName throws, giving the zero-based index of the later row.
void ReadJson::IndexAttributes() {
    AttributeDics.clear();
    for (std::size_t row = 0; row < Attributes.size(); ++row) {
        const Attribute& a = Attributes[row];
        auto [it, added] = AttributeDics.emplace(TextOf(a.attrName), a);
        if (!added)
            throw TableError("attribute", static_cast<int>(row), "attrName",
                             "the name \"" + it->first + "\" is already used by an earlier row");
    }
}

void ReadJson::OnAllTablesLoaded() {
    // The index comes first so that listeners of the ready event can already look attributes up.
    IndexAttributes();
    if (!Icons.empty()) {
        LoadIcon();
    } else {
        // Nothing to wait for: a data set without icons is ready now.
        EventDispatcher::Instance().Dispatch(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED);
    }
}

void ReadJson::LoadIcon() {
    auto& catalogue = platform::AssetCatalogue::Get();
    iconRequests_.reserve(iconRequests_.size() + Icons.size());
    for (const icon& row : Icons) {
        AssetHandle h = catalogue.Load<platform::Texture>(TextOf(row.text));
        h->Completed.Add(this, [this](const AssetHandle& done) { OnIconCompleted(done); });
        iconRequests_.push_back(std::move(h));
    }
}

// The smaller of the row count and iconTotalNum. With 3 rows and a total of 10, 3 completions are
// enough; without this cap the count could never reach 10.
int ReadJson::iconsNeeded() const {
    const int rows = static_cast<int>(Icons.size());
    return rows < iconTotalNum ? rows : iconTotalNum;
}

void ReadJson::OnIconCompleted(const AssetHandle& handle) {
    if (auto tex = handle->Result<platform::Texture>()) {
        AllIcon.push_back(std::move(tex));
    } else {
        // Counted all the same: one missing picture must not keep the game on its loading screen.
        Debug::LogError("ReadJson: icon \"" + handle->Key() + "\" could not be loaded: " + handle->Error());
    }
    iconNum += 1;
    if (iconNum >= iconsNeeded()) EventDispatcher::Instance().Dispatch(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED);
}

// Linear search by texture name; the first match wins, and null means no loaded icon has that
// name.
std::shared_ptr<platform::Texture> ReadJson::FindIcon(std::string_view name) const {
    for (const auto& t : AllIcon)
        if (t && t->name() == name) return t;
    return nullptr;
}

platform::Color ReadJson::GetColor(const std::string& str) {
    platform::Color c;
    platform::ColorUtility::TryParseHtmlString(str, c);  // leaves (0, 0, 0, 0) when it fails
    return c;
}

// --- tables edited while the game runs ---------------------------------------------------------------

namespace {

template <class Tuple>
struct ListsOf;
// Turns a tuple of record types into a tuple of vectors: tuple<A, B> gives tuple<vector<A>,
// vector<B>>. The lists are fetched by type with std::get, so a record type may appear just once
// in TableRecordTypes.
template <class... R>
struct ListsOf<std::tuple<R...>> {
    using type = std::tuple<std::vector<R>...>;
};

}  // namespace

struct StagedTableSet {
    ListsOf<TableRecordTypes>::type lists;
};

// Reads and parses each table's file, gathering the problems of all tables instead of stopping at
// the first. The live lists are not touched. The new set is staged only if there were no problems;
// otherwise a set staged earlier stays as it was.
std::vector<std::string> ReadJson::StageTables(const std::filesystem::path& folder) {
    auto set = std::make_shared<StagedTableSet>();
    std::vector<std::string> problems;
    ForEachTable([&](std::string_view key, auto type) {
        using R = typename decltype(type)::type;
        const std::filesystem::path file = folder / (std::string(key) + ".json");
        const platform::WholeFile text = platform::WholeFile::Read(file);
        if (!text) {
            problems.push_back("table " + std::string(key) + ": cannot read " + file.string());
            return;
        }
        try {
            std::get<std::vector<R>>(set->lists) = ParseTable<R>(std::string(key), text.text());
        } catch (const TableError& e) {
            problems.push_back(e.what());
        }
    });
    if (problems.empty()) staged_ = std::move(set);
    return problems;
}

bool ReadJson::TakeStagedTables() {
    if (!staged_) return false;
    // Moving out empties staged_, so a second call returns false until StageTables succeeds again.
    std::shared_ptr<StagedTableSet> set = std::move(staged_);
    ForEachTable([&](std::string_view, auto type) {
        using R = typename decltype(type)::type;
        // Replaces the old rows, whereas the first load in IELoadJson appends.
        ListOf<R>() = std::move(std::get<std::vector<R>>(set->lists));
    });
    IndexAttributes();
    // Rows that name a picture not loaded yet get it now; the ready event has been sent once already.
    for (const icon& row : Icons) {
        const std::string name = TextOf(row.text);
        if (FindIcon(name)) continue;
        // Added directly, without touching iconNum, so no ready event is sent from here. A picture
        // that cannot be loaded is skipped.
        if (auto tex = platform::AssetCatalogue::Get().LoadNow<platform::Texture>(name)) AllIcon.push_back(std::move(tex));
    }
    Debug::Log("ReadJson: the edited tables are in use");
    return true;
}

// --- the stored save -------------------------------------------------------------------------------

std::string ReadJson::SetAsideUnreadableSave(const std::string& text) {
    auto& prefs = platform::Prefs::Get();
    std::string key = kSavedDataBackupKey;
    // Never replace an earlier kept text with a different one.
    for (int n = 1;; ++n) {
        // Stops at a free key or one already holding this same text. If the plain backup key holds
        // a different text, the next tries are that key with ".1", then ".2", and so on.
        auto held = prefs.Find(key);
        if (!held || *held == text) break;
        key = std::string(kSavedDataBackupKey) + "." + std::to_string(n);
    }
    if (!prefs.Find(key)) prefs.SetString(key, text);
    return key;
}

// Gives nothing for an absent, empty or unreadable save, but only the unreadable one is logged and
// set aside. setAsideText_ remembers the last such text, so reading it again does not repeat the
// error.
std::optional<SaveData> ReadJson::ReadStoredSave() {
    auto stored = platform::Prefs::Get().Find(kSavedDataKey);
    if (!stored || stored->empty()) return std::nullopt;
    std::string error;
    std::optional<SaveData> record = SaveJson::TryRead(*stored, &error);
    if (!record && *stored != setAsideText_) {
        setAsideText_ = *stored;
        const std::string kept = SetAsideUnreadableSave(*stored);
        Debug::LogError("ReadJson: the stored save \"" + std::string(kSavedDataKey) + "\" cannot be read (" + error +
                        "); its text is kept under \"" + kept + "\" and the game goes on with the default record");
    }
    return record;
}

// On false, savaData keeps whatever it held before.
bool ReadJson::LoadLocalSave() {
    std::optional<SaveData> record = ReadStoredSave();
    if (!record) return false;
    savaData = std::move(*record);
    return true;
}

// --- uploads ---------------------------------------------------------------------------------------

void ReadJson::UploadSave() {
    const std::string json = SaveJson::Write(savaData);
    AppInterface::Instance()->UploadSavedData(json, false);
}

void ReadJson::Update() {
    // Development aid: S uploads the save record.
    if (platform::Input::GetKeyDown(platform::KeyCode::S) && DevControls::Enabled()) UploadSave();
}

void ReadJson::OnApplicationQuit() {
    // The base call clears the stored instance; UploadSave still works because it writes this
    // object's own savaData.
    MonoSingleton<ReadJson>::OnApplicationQuit();
    UploadSave();
}

}  // namespace corvane
