// The sound models: the nine effects of the audio object's pool, the three music loops and the audio
// object itself, registered in the catalogue with the clips under assets/sounds/ (effects WAV, loops Ogg).
//
//   effects  "dazhao" "fuhuo" "getBooster" "getReward" "gongji" "GWsiwang" "shouji" "tapButton" "upgrade"
//   music    "StationBgMusic" (the stage), "MainBgMusic" (home), "LoginBgMusic" (the title), looping,
//            playing when made
//   "AudioPool" (AudioManager::kModelKey): the object with the pool and the AudioManager
#pragma once

namespace corvane {

namespace platform {
class AssetCatalogue;
}

// Catalogue key of the home scene's music object.
inline constexpr const char* kHomeMusicKey = "MainBgMusic";
// Catalogue key of the stage scene's music object.
inline constexpr const char* kStageMusicKey = "StationBgMusic";

// Catalogue key of the login scene's music object.
inline constexpr const char* kLoginMusicKey = "LoginBgMusic";

// Registers the clips (audio keys named after the files) and the models. Returns the number of keys.
int RegisterAudioModels(platform::AssetCatalogue& catalogue);

}  // namespace corvane
