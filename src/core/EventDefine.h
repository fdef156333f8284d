// The event IDs of the game's bus: 27 consecutive integers from 1000, in this fixed order.
#pragma once

namespace corvane {

class EventDefine {
public:
    static constexpr int EVENT_AD_ADD = 1000;                     // reward name (string)
    static constexpr int EVENT_LV_ADD = 1001;                     // -
    static constexpr int EVENT_EXP_ADD = 1002;                    // -
    static constexpr int EVENT_COIN_ADD = 1003;                   // -
    static constexpr int EVENT_ATT_ADD = 1004;                    // -
    static constexpr int EVENT_HP_ADD = 1005;                     // -
    static constexpr int EVENT_BOSS_KILL = 1006;                  // -
    static constexpr int EVENT_GET_EXP_IN_GAME = 1007;            // amount (double, a whole number)
    static constexpr int EVENT_GET_EXP_OUT_GAME = 1008;           // amount (int)
    static constexpr int EVENT_GET_COIN_OUT_GAME = 1009;          // amount (int)
    static constexpr int EVENT_FIRST_TRIADS_TYPE = 1010;          // buff type (int)
    static constexpr int EVENT_TAKE_DAMAGE = 1011;                // (unused)
    static constexpr int EVENT_SHOW_EFFECT = 1012;                // display text (string)
    static constexpr int EVENT_UPDATE_WEAPON_NUM = 1013;          // -
    static constexpr int EVENT_EITHER_BUFF_TRIGGER = 1014;        // pair identifier (string)
    static constexpr int EVENT_PLAY_MUSIC = 1015;                 // sound name (string)
    static constexpr int EVENT_ADD_WEAPON_TO_PLAYER = 1016;       // -
    static constexpr int EVENT_RANKSPRITEOVER = 1017;             // -
    static constexpr int EVENT_OPENID_GET_SUCCESS = 1018;         // open ID (string)
    static constexpr int EVENT_GAME_RANK_DATA = 1019;             // gameRankData
    static constexpr int EVENT_GAME_RANK_DATA_SPRITE = 1020;      // a texture
    static constexpr int EVENT_GET_WX_ICON = 1021;                // (unused)
    static constexpr int EVENT_LOADSCENE_RESOURCE_LOADED = 1022;  // -
    static constexpr int EVENT_CLICK_SIGNIN = 1023;               // -
    static constexpr int EVENT_CLICK_GM_ITEM = 1024;              // -
    static constexpr int EVENT_COIN_NOT_ENOUGH = 1025;            // -
    static constexpr int EVENT_SHOW_HUNGRY_GLOVE = 1026;          // -

    static constexpr int kFirst = EVENT_AD_ADD;
    static constexpr int kCount = 27;
};

}  // namespace corvane
