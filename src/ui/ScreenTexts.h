// The texts the game's code puts on its screens, beside those of the layouts and the tables: the
// patterns of the texts it composes from pieces (numbered places "{0}", "{1}" for the numbers and
// names), and CodeTexts(), every caption and pattern the code can show. The English strings
// (assets/strings/en.json) hold an entry for each; `corvane validate` checks them against this list.
//
//   label->SetComposedText(ScreenTexts::kStage, {std::to_string(level)});   // "第3关", "Stage 3"
#pragma once
#include <string>
#include <vector>

namespace corvane {

struct ScreenTexts {
    static constexpr const char* kStage = "第{0}关";
    static constexpr const char* kStageBosses = "第{0}关{1}/{2}";    // the stage and its bosses, on the HUD
    static constexpr const char* kStageProgress = "第{0}关 {1}/{2}";  // a leaderboard score
    static constexpr const char* kDay = "第{0}天";
    static constexpr const char* kGrade = "{0}级";
    static constexpr const char* kGradeAndName = "{0}级{1}";
    static constexpr const char* kGradeLine = "等级：{0}<color=#56FF36>{1}</color>";
    static constexpr const char* kStatLine = "{0}{1}";           // an attribute's name and its value
    static constexpr const char* kEntryLine = "{0} {1}";         // an entry's name and its signed value
    static constexpr const char* kStatRaised = "{0}{1} 增加到 {0}{2}";
    static constexpr const char* kEnhanceLost = "{0}+{1}降低到{0}{2}";
    static constexpr const char* kMerged = "你合成{0}件装备，获得了以下装备";
    static constexpr const char* kVideosWatched = "今日已累计看{0}次广告";
    static constexpr const char* kGmPointsAdded = "GM点数+{0}";
    static constexpr const char* kExpGained = "+{0}经验";
    static constexpr const char* kCoinsGained = "+{0}金币";
    static constexpr const char* kBehindPlayer = "距离上一个玩家 {0} 还差1个狩猎";
    static constexpr const char* kEffectSlot = "效果{0}:";
    static constexpr const char* kEffectSlotBuff = "效果{0}:{1}";
    static constexpr const char* kAttack = "攻击力：{0}";
    static constexpr const char* kHealth = "血量：{0}";
    static constexpr const char* kClones = "秘偶x{0}";
    // The weapon families' counts on the HUD.
    static constexpr const char* kSwordCount = "丧钟x{0}";
    static constexpr const char* kFruityCount = "灵性x{0}";
    static constexpr const char* kLightCount = "风暴x{0}";
    static constexpr const char* kFireCount = "纵火x{0}";
    static constexpr const char* kOrbCount = "梦魇x{0}";
    // A notice and the reason under it (the reason is a log text, shown as it is).
    static constexpr const char* kNoticeAndReason = "{0}\n{1}";

    // Every caption and pattern the code can show (the patterns above, the screens' own captions, the
    // sign-in and video stand-ins' dialogs), each once.
    static std::vector<std::string> CodeTexts();
};

}  // namespace corvane
