// The game's data hub: the 25 tables, the attribute index, the icon textures, the quality frames and the live save record.
//
// Start-up (Awake): instantiate the audio object `audioPool` from the catalogue, aim for 60 frames per
// second, and once the audio object is there, Read(): the 25 table routines run side by side; the one
// that finishes last builds AttributeDics and starts the icon loads; the icon arrivals send
// EVENT_LOADSCENE_RESOURCE_LOADED (see OnIconCompleted). Listeners of that event must tolerate repeats.
//
// The scene that creates ReadJson supplies `audioPool` and `qualityImage` before Awake runs: either
// create the object inactive, add the component, set the two fields and then activate it, or pass them
// to the second constructor through AddComponent<ReadJson>(key, pictures).
//
// Tables edited while a development window runs: StageTables reads an edited folder into a held set
// that nothing reads yet; TakeStagedTables puts it in place of the loaded lists when no screen holds rows
// of them (the home scene's factory calls it before it builds). The ready event is not sent again.
//
// The save record: `savaData` starts as the default record. LoadLocalSave() replaces it with the
// device's stored "savedData" text; a stored text that cannot be read is first copied to
// kSavedDataBackupKey (so no later device save can destroy it) and the default record stays in use.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/MonoSingleton.h"
#include "data/TableRecords.h"
#include "platform/AssetOperation.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "profile/SaveData.h"

namespace corvane {

namespace platform {
class Texture;
class Sprite;
}  // namespace platform

struct StagedTableSet;  // the 25 lists of an edited folder, held until they are taken

class ReadJson : public MonoSingleton<ReadJson> {
public:
    // Where the device keeps the save text, and where an unreadable one is set aside.
    static constexpr const char* kSavedDataKey = SaveData::kSavedDataKey;
    static constexpr const char* kSavedDataBackupKey = "savedData.unreadable";
    static constexpr int kTargetFrameRate = 60;

    ReadJson();
    ReadJson(std::string audioPoolKey, std::vector<std::shared_ptr<platform::Sprite>> qualityImages);

    // --- the 25 tables, in load order; filled once at start-up, replaced only by TakeStagedTables ---
    std::vector<BoxItemData> BoxItemDatas;                  // "box"
    std::vector<weaponTable> WeaponTables;                  // "weaponTable"
    std::vector<Attribute> Attributes;                      // "attribute"
    std::vector<icon> Icons;                                // "icon"
    std::vector<weaponQuality> WeaponQualities;             // "weaponQuality"
    std::vector<BlessItemData> BlessItemDatas;              // "bless"
    std::vector<SevenSignInItemData> SevenSignInItemDatas;  // "sevenSignIn"
    std::vector<Exp_color> ExpColors;                       // "Exp_color"
    std::vector<LvItemData> LvItemDatas;                    // "lv"
    std::vector<weaponLv> WeaponLvs;                        // "weaponLv"
    std::vector<weaponEntry> WeaponEntries;                 // "weaponEntry"
    std::vector<weaponIntensify> WeaponIntensifies;         // "weaponIntensify"
    std::vector<EnemyData> EnemieDatas;                     // "enemy"
    std::vector<LevelData> LevelDatas;                      // "level"
    std::vector<BuffTable> BuffTables;                      // "buffTable"
    std::vector<LevelHpConfig> LevelHpConfigs;              // "levelHpConfig"
    std::vector<EitherDrop> EitherDrops;                    // "eitherDrop"
    std::vector<InGameLevel> InGameLevels;                  // "inGameLv"
    std::vector<MonsterDrop> MonsterDrops;                  // "monsterDrop"
    std::vector<BossDrop> BossDrops;                        // "bossDrop"
    std::vector<TriadsDrop> TriadsDrops;                    // "triadsDrop"
    std::vector<gameConfig> GameConfigs;                    // "gameConfig"
    std::vector<BoxDrop> BoxDrops;                          // "boxDrop"
    std::vector<Item> Items;                                // "item"
    std::vector<GM> Gms;                                    // "GM"

    // Icon textures in arrival order: find one by name (FindIcon), never by position.
    std::vector<std::shared_ptr<platform::Texture>> AllIcon;
    // attrName -> row; built once, after the last table has loaded.
    std::map<std::string, Attribute> AttributeDics;
    // Frame pictures indexed by quality (0..5); supplied by the scene.
    std::vector<std::shared_ptr<platform::Sprite>> qualityImage;
    // Catalogue key of the audio object's model; supplied by the scene.
    std::string audioPool;
    // The live save record.
    SaveData savaData;

    // The table list a key fills (the key's record type must match R): ListOf<icon>() is Icons.
    template <class R>
    std::vector<R>& ListOf();

    // Marks the object to survive scene loads.
    void Initialize() override;

    // "#a68e64" and the other HTML colour forms -> colour 0..1; a string that does not parse gives (0, 0, 0, 0).
    static platform::Color GetColor(const std::string& str);

    // Starts the 25 table routines at once, in load order.
    void Read();
    // One table: waits for the text asset `name`, parses it into `list`, counts it; the last one to
    // finish builds the attribute index and starts the icon loads. A document that cannot be parsed
    // (or a repeated attrName) ends the routine with an error naming the table.
    template <class R>
    platform::Routine IELoadJson(std::string name, std::vector<R>& list);
    // Requests the texture of every icon row, in table order; arrivals go to OnIconCompleted.
    void LoadIcon();
    void OnIconCompleted(const platform::AssetHandle& handle);

    // Reads the device's stored "savedData" into savaData. Returns true when a save was loaded; false
    // when there is none (absent or empty) or it cannot be read. An unreadable text is copied to
    // kSavedDataBackupKey and an error is logged before this returns, so the next device save cannot
    // take it away; savaData then stays as it was.
    bool LoadLocalSave();

    // The loaded icon texture named `name` (a row's `show` number as text), or null.
    std::shared_ptr<platform::Texture> FindIcon(std::string_view name) const;

    // --- tables edited while the game runs ---
    // Reads the 25 tables of `folder` (<key>.json each) into a held set, replacing one held before; the
    // loaded lists stay as they are. Returns one line per table that cannot be read (then nothing is held).
    std::vector<std::string> StageTables(const std::filesystem::path& folder);
    bool HasStagedTables() const { return staged_ != nullptr; }
    // Puts the held set in place of the loaded lists, rebuilds the attribute index and loads the icon
    // pictures of rows that are new; sends no event. False when nothing is held. Every row reference into
    // the old lists dangles afterwards: call it only while no screen is built on them.
    bool TakeStagedTables();

    // Progress, for loading screens and tests.
    int tablesLoaded() const { return JsonNum; }
    int iconsArrived() const { return iconNum; }
    // The number of arrivals that sends the ready event: 75, or every row when the table has fewer.
    int iconsNeeded() const;

    // --- engine hooks ---
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    // Writes savaData and hands it to the game server client, as at quit and on the debug key.
    void UploadSave();
    void OnAllTablesLoaded();
    // AttributeDics from Attributes; throws on a repeated attrName.
    void IndexAttributes();
    // The stored save as a record; nullopt when there is none or it cannot be read, in which case the
    // text has been set aside (SetAsideUnreadableSave) before this returns.
    std::optional<SaveData> ReadStoredSave();
    // Copies an unreadable save text to kSavedDataBackupKey (or a numbered key next to it when that
    // already holds a different text); returns the key used.
    std::string SetAsideUnreadableSave(const std::string& text);

    int JsonNum = 0;
    int JsonTotalNum = 25;
    int iconNum = 0;
    int iconTotalNum = 75;
    std::vector<platform::AssetHandle> iconRequests_;  // kept so the loads are not dropped early
    platform::AssetHandle audioRequest_;
    std::string setAsideText_;  // the unreadable save text already set aside (logged once)
    std::shared_ptr<StagedTableSet> staged_;  // read from an edited folder, not yet taken
};

template <class R>
std::vector<R>& ReadJson::ListOf() {
    if constexpr (std::is_same_v<R, BoxItemData>)
        return BoxItemDatas;
    else if constexpr (std::is_same_v<R, weaponTable>)
        return WeaponTables;
    else if constexpr (std::is_same_v<R, Attribute>)
        return Attributes;
    else if constexpr (std::is_same_v<R, icon>)
        return Icons;
    else if constexpr (std::is_same_v<R, weaponQuality>)
        return WeaponQualities;
    else if constexpr (std::is_same_v<R, BlessItemData>)
        return BlessItemDatas;
    else if constexpr (std::is_same_v<R, SevenSignInItemData>)
        return SevenSignInItemDatas;
    else if constexpr (std::is_same_v<R, Exp_color>)
        return ExpColors;
    else if constexpr (std::is_same_v<R, LvItemData>)
        return LvItemDatas;
    else if constexpr (std::is_same_v<R, weaponLv>)
        return WeaponLvs;
    else if constexpr (std::is_same_v<R, weaponEntry>)
        return WeaponEntries;
    else if constexpr (std::is_same_v<R, weaponIntensify>)
        return WeaponIntensifies;
    else if constexpr (std::is_same_v<R, EnemyData>)
        return EnemieDatas;
    else if constexpr (std::is_same_v<R, LevelData>)
        return LevelDatas;
    else if constexpr (std::is_same_v<R, BuffTable>)
        return BuffTables;
    else if constexpr (std::is_same_v<R, LevelHpConfig>)
        return LevelHpConfigs;
    else if constexpr (std::is_same_v<R, EitherDrop>)
        return EitherDrops;
    else if constexpr (std::is_same_v<R, InGameLevel>)
        return InGameLevels;
    else if constexpr (std::is_same_v<R, MonsterDrop>)
        return MonsterDrops;
    else if constexpr (std::is_same_v<R, BossDrop>)
        return BossDrops;
    else if constexpr (std::is_same_v<R, TriadsDrop>)
        return TriadsDrops;
    else if constexpr (std::is_same_v<R, gameConfig>)
        return GameConfigs;
    else if constexpr (std::is_same_v<R, BoxDrop>)
        return BoxDrops;
    else if constexpr (std::is_same_v<R, Item>)
        return Items;
    else if constexpr (std::is_same_v<R, GM>)
        return Gms;
    else
        static_assert(sizeof(R) == 0, "not a table record type");
}

}  // namespace corvane
