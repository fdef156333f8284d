// The login scene "LoginScene": what its scene file would hold, built in code. The variant is chosen
// by the setting "login_variant" ("wechat" for the WeChat-hosted build; anything else, the sign-in
// platform build), which `corvane --wechat` sets for one run.
#pragma once
#include <string>

namespace corvane {

namespace platform {
class AssetCatalogue;
class GameObject;
}  // namespace platform

constexpr const char* kLoginSceneKey = "LoginScene";
constexpr const char* kLoginVariantSetting = "login_variant";

// Registers the scene factory under "LoginScene".
void RegisterLoginScene(platform::AssetCatalogue& catalogue);

// Builds the scene in the running engine: a canvas with the full-screen loading background (the
// sign-in tap area), the loading caption and bar, the retry and play-offline buttons, the agreement
// dialog with its tick box, links, agree and decline controls, and the login object carrying TapLogin
// or WXLogin with every field wired. Returns the login object.
platform::GameObject* BuildLoginScene();

// What a player does on the login scene, one action per call, for the bot and other headless
// drivers: tick the box and agree, tap to sign in, and after a failed account step play offline.
// Returns false once no login scene is up (call it every frame until then).
bool StepLoginAsPlayer();

// From wherever the run is (the first scene's loading screen, the login scene) to the home screen, as
// a player gets there: frames are pumped, StepLoginAsPlayer() acts on the login scene, and while a
// request to the game server is in flight each frame waits on its sockets (the network takes real
// time, frames do not). Stops when the home panel has started (true), when the application quits,
// after `maxSeconds` of simulated time outside network waits, or after `maxSeconds` plus the HTTP
// timeout of real time (false). For the headless boot, the bot and tests.
bool RunToHomeAsPlayer(float maxSeconds = 30.0f);

// The home scene is active and its home panel has started.
bool HomeShown();

}  // namespace corvane
