// A clean world with the shipped assets registered, a private data folder, and helpers to start ReadJson,
// replace one table document, count ready events and catch save uploads.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/TestWorld.h"
#include "data/ReadJson.h"
#include "online/AppInterface.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace corvane::testkit {

// Stands in for the server client: records what it is asked to upload.
class RecordingAppInterface : public AppInterface {
public:
    struct Upload {
        std::string json;
        bool isLogining;
    };
    std::vector<Upload> uploads;
    void UploadSavedData(const std::string& jsonStr, bool isLogining) override {
        uploads.push_back({jsonStr, isLogining});
    }
};

class ReadJsonWorld {
public:
    static constexpr const char* kAudioModel = "TestAudioPool";

    explicit ReadJsonWorld(uint32_t seed = 7) : ReadJsonWorld(seed, NewFolder(), true) {}
    // A world on a given folder; with ownsFolder false the folder stays for a later run of the program.
    ReadJsonWorld(uint32_t seed, std::filesystem::path folder, bool ownsFolder) : world(seed) {
        root = std::move(folder);
        ownsRoot = ownsFolder;
        world.engine.log().AddHandler([this](const std::string& m, const std::string&, platform::LogType t) {
            logs.emplace_back(t, m);
        });
        std::filesystem::create_directories(root / "tables");
        platform::Application::Get().SetPersistentDataPath((root / "data").string());
        RegisterShippedAssets(catalogue());
        catalogue().RegisterModel(kAudioModel, [this] {
            ++audioObjectsMade;
            return platform::GameObject::Create("AudioPool");
        });
        auto& bus = EventDispatcher::Instance();
        bus.AddEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED,
                             EventHandlerFunction(this, std::function<void()>([this] { ++readyEvents; })));
    }
    ~ReadJsonWorld() {
        std::error_code ec;
        if (ownsRoot) std::filesystem::remove_all(root, ec);
    }
    static std::filesystem::path NewFolder() {
        char tmpl[] = "/tmp/corvane-readjson-XXXXXX";
        if (!mkdtemp(tmpl)) ADD_FAILURE() << "mkdtemp failed";
        return tmpl;
    }
    ReadJsonWorld(const ReadJsonWorld&) = delete;
    ReadJsonWorld& operator=(const ReadJsonWorld&) = delete;

    platform::Engine& engine() { return world.engine; }
    platform::AssetCatalogue& catalogue() { return platform::AssetCatalogue::Get(); }
    platform::Prefs& prefs() { return platform::Prefs::Get(); }

    // The data hub as the first scene makes it: settings first, then the object comes alive.
    ReadJson* CreateReadJson(std::string audioPool = kAudioModel) {
        platform::GameObject* go = platform::GameObject::Create("ReadJson");
        go->SetActive(false);
        ReadJson* rj = go->AddComponent<ReadJson>();
        rj->audioPool = std::move(audioPool);
        go->SetActive(true);
        return rj;
    }

    // Replaces the document of table `key` with `text` (a file in this world's folder).
    void OverrideTable(const std::string& key, const std::string& text) {
        const auto path = root / "tables" / (key + ".json");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        catalogue().RegisterText(key, path.string());
    }
    // An "icon" table of `rows` rows whose textures are keys "t0".."t<rows-1>", all one shipped picture.
    void UseIconRows(int rows) {
        std::string doc = "[";
        for (int i = 0; i < rows; ++i) {
            const std::string key = "t" + std::to_string(i);
            doc += (i ? "," : "") + std::string("{\"id\":") + std::to_string(1000 + i) + ",\"text\":\"" + key + "\"}";
            catalogue().RegisterTexture(key, "art/icons/101.png");
        }
        OverrideTable("icon", doc + "]");
    }

    // Frames until the ready event came (or `seconds` of simulated time passed).
    bool RunUntilReady(float seconds = 10.0f) {
        return engine().RunUntil([this] { return readyEvents > 0; }, seconds);
    }

    bool Logged(platform::LogType type, const std::string& needle) const {
        for (const auto& [t, msg] : logs)
            if (t == type && msg.find(needle) != std::string::npos) return true;
        return false;
    }
    int CountLogged(platform::LogType type) const {
        int n = 0;
        for (const auto& entry : logs) n += entry.first == type;
        return n;
    }
    int CountLogged(const std::string& exact) const {
        int n = 0;
        for (const auto& entry : logs) n += entry.second == exact;
        return n;
    }
    // Every error and exception line, for failure messages.
    std::string Problems() const {
        std::string s;
        for (const auto& [t, msg] : logs)
            if (t == platform::LogType::Error || t == platform::LogType::Exception) s += msg + "\n";
        return s;
    }

    // Declared before the world, so they outlive its engine (whose teardown may still log).
    std::filesystem::path root;
    bool ownsRoot = true;
    int readyEvents = 0;
    int audioObjectsMade = 0;
    std::vector<std::pair<platform::LogType, std::string>> logs;  // every line of this world's log
    TestWorld world;
};

}  // namespace corvane::testkit
