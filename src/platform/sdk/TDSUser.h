// Our stand-in of the sign-in SDK's user and its calls. The signed-in user is cached on the device
// (prefs key kCachedUserKey) until Logout, as the SDK caches its session.
//
// Headless, settings decide how a sign-in ends: "taptap_signin_outcome" = "signed_in" (default),
// "cancelled" or "failed"; the account signed in is "taptap_signin_user_id" / "_nickname" / "_avatar",
// or, when no id is set, this device's own stand-in account (an id drawn once from the operating
// system's random source and kept in prefs).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/sdk/SdkTask.h"

namespace corvane::platform {

class TDSUser {
public:
    static constexpr const char* kCachedUserKey = "tapsdk.currentUser";
    static constexpr const char* kDeviceAccountKey = "tapsdk.deviceAccount";
    static constexpr const char* kOutcomeSetting = "taptap_signin_outcome";
    static constexpr const char* kUserIdSetting = "taptap_signin_user_id";
    static constexpr const char* kNicknameSetting = "taptap_signin_nickname";
    static constexpr const char* kAvatarSetting = "taptap_signin_avatar";
    // The key the sign-in service shares with the game server; no key, no proofs.
    // The account picker's texts.
    static constexpr const char* kPickerTitle = "TapTap 登录";
    static constexpr const char* kPickerLine = "选择要登录的账号";
    static constexpr const char* kCancelText = "取消";
    static constexpr const char* kProofKeySetting = "taptap_signin_proof_key";

    // A user field as the SDK holds it: absent, text, a number or a flag.
    using Value = std::variant<std::monostate, std::string, int64_t, bool>;

    TDSUser() = default;
    explicit TDSUser(std::string objectId) : objectId_(std::move(objectId)) {}

    const std::string& ObjectId() const { return objectId_; }
    void Set(const std::string& key, Value v) { fields_[key] = std::move(v); }
    // The field as text; absent when missing or not text.
    std::optional<std::string> GetString(const std::string& key) const;
    std::string ToString() const { return "TDSUser(" + objectId_ + ")"; }

    // The cached signed-in user, or none (also none before TapBootstrap.Init).
    static SdkTaskRef<std::optional<TDSUser>> GetCurrent();
    // Signs in (default permissions); fails when the player cancels or sign-in fails.
    static SdkTaskRef<TDSUser> LoginWithTapTap();
    static SdkTaskRef<bool> Logout();
    // What the sign-in service vouches with for the signed-in user `objectId`, for the game server to
    // check: "SECONDS.HEX", the HMAC-SHA256 of the id, a line break and the current time in seconds.
    // "" when `objectId` is not the signed-in user or no key is set.
    static std::string SignInProof(const std::string& objectId);

    // The device form of a user (the cache) and back; exposed for tests.
    std::string Encode() const;
    static std::optional<TDSUser> Decode(const std::string& text);

private:
    std::string objectId_;
    std::map<std::string, Value> fields_;
};

}  // namespace corvane::platform
