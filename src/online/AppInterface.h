// The client of the game's own server (accounts, save upload, leaderboard) and the rewarded-video entry points.
//
// Until the server client is built, every server operation logs kNotConfiguredLog and answers nothing:
// no event is sent, so whoever asked keeps its empty look, and the game never waits on an answer.
// The ad entry points forward to the rewarded-video manager (AppInterfaceAds.cpp).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"

namespace corvane {

namespace platform {
class Texture;
}

// One leaderboard row.
struct playRankData {
    std::string Pid;
    std::string Name;
    int Count = 0;
    std::string Head;
    playRankData() = default;
    playRankData(std::string pid, std::string name, int count, std::string head)
        : Pid(std::move(pid)), Name(std::move(name)), Count(count), Head(std::move(head)) {}
};

// The player returned by a score lookup.
struct gameRankData {
    std::string Name;
    std::string Head;
};

class AppInterface : public MonoSingleton<AppInterface> {
public:
    static constexpr const char* kNotConfiguredLog = "AppInterface: no game server configured, request skipped";

    std::vector<playRankData> _playRankDatas;
    std::map<std::string, std::shared_ptr<platform::Texture>> _playRankSprites;

    // Marks the object to survive scene loads.
    void Initialize() override;

    // True once a server address is set; offline, every request below is skipped.
    virtual bool IsServerConfigured() const { return false; }

    // Posts the save record `jsonStr`; when `isLogining`, the login goes on with the pid lookup.
    virtual void UploadSavedData(const std::string& jsonStr, bool isLogining);
    // Reads `count` rows from `begin`, downloads their heads, then sends EVENT_RANKSPRITEOVER.
    virtual void GetLeardBoard(int begin, int count);
    // Asks for the player just ahead of score `count`: EVENT_GAME_RANK_DATA, then EVENT_GAME_RANK_DATA_SPRITE.
    virtual void GetUserInfoByCount(int count, const std::string& pid);
    // Posts the player's score; the reply is only logged.
    virtual void UpdateLeardBoard(int count, const std::string& name, const std::string& head, const std::string& pid);

    // Rewarded videos: CreatAd initialises the ad SDK once per login; screens ask with ShowADbyName.
    void CreatAd();
    void ShowADbyName(const std::string& name);

    uint8_t FramePhases() const override { return platform::kNoFramePhase; }
};

}  // namespace corvane
