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

}  // namespace corvane
