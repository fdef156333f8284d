#include "platform/sdk/TDSUser.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Hmac.h"
#include "platform/Prefs.h"
#include "platform/sdk/SdkCallQueue.h"
#include "platform/sdk/SdkDialog.h"
#include "platform/sdk/TapBootstrap.h"

namespace corvane::platform {

namespace {

// This device's stand-in account id: 24 characters drawn once from the system's random source.
std::string DeviceAccountId() {
    auto& prefs = Prefs::Get();
    if (auto id = prefs.Find(TDSUser::kDeviceAccountKey); id && !id->empty()) return *id;
    static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string id;
    while (id.size() < 24) {
        unsigned char bytes[32];
        if (getentropy(bytes, sizeof bytes) != 0) throw std::runtime_error("TDSUser: the system's random source failed");
        for (size_t i = 0; i < sizeof bytes && id.size() < 24; ++i)
            if (bytes[i] < 252) id.push_back(kAlphabet[bytes[i] % 36]);
    }
    prefs.SetString(TDSUser::kDeviceAccountKey, id);
    return id;
}

}  // namespace

// A field of another type counts as missing; numbers and booleans are not converted to text.
std::optional<std::string> TDSUser::GetString(const std::string& key) const {
    auto it = fields_.find(key);
    if (it == fields_.end()) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

std::string TDSUser::Encode() const {
    nlohmann::json j;
    j["objectId"] = objectId_;
    // Created as an object explicitly, so a user without fields is written with {} rather than
    // null.
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [k, v] : fields_) {
        if (const auto* s = std::get_if<std::string>(&v)) fields[k] = *s;
        else if (const auto* n = std::get_if<int64_t>(&v)) fields[k] = *n;
        else if (const auto* b = std::get_if<bool>(&v)) fields[k] = *b;
    }
    j["fields"] = fields;
    return j.dump();
}

std::optional<TDSUser> TDSUser::Decode(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in nullopt at the next check.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("objectId") || !j["objectId"].is_string()) return std::nullopt;
    TDSUser user(j["objectId"].get<std::string>());
    if (user.objectId_.empty()) return std::nullopt;
    if (auto f = j.find("fields"); f != j.end() && f->is_object())
        for (const auto& [k, v] : f->items()) {
            // Mirrors the three types Encode writes. Values of other kinds, such as fractions,
            // arrays or null, are skipped and the rest of the user is still accepted.
            if (v.is_string()) user.Set(k, v.get<std::string>());
            else if (v.is_number_integer()) user.Set(k, v.get<int64_t>());
            else if (v.is_boolean()) user.Set(k, v.get<bool>());
        }
    return user;
}

std::string TDSUser::SignInProof(const std::string& objectId) {
    const std::string key = Application::Get().Setting(kProofKeySetting);
    if (key.empty() || objectId.empty()) return {};
    const auto cached = Prefs::Get().Find(kCachedUserKey);
    const auto user = cached ? Decode(*cached) : std::nullopt;
    if (!user || user->ObjectId() != objectId) return {};
    const std::string seconds = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    return seconds + "." + Hmac::Sha256Hex(key, objectId + "\n" + seconds);
}

SdkTaskRef<std::optional<TDSUser>> TDSUser::GetCurrent() {
    auto task = std::make_shared<SdkTask<std::optional<TDSUser>>>();
    SdkCallQueue::Get().Post([task] {
        if (!TapBootstrap::IsInitialized()) {
            task->Resolve(std::nullopt);
            return;
        }
        auto cached = Prefs::Get().Find(kCachedUserKey);
        // A cached text that no longer decodes is reported as no user, not as a failed task.
        task->Resolve(cached ? Decode(*cached) : std::nullopt);
    });
    return task;
}

namespace {

// The account the stand-in signs in as: the configured one, else this device's own.
TDSUser ConfiguredAccount() {
    const Application& app = Application::Get();
    std::string id = app.Setting(TDSUser::kUserIdSetting);
    if (id.empty()) id = DeviceAccountId();
    TDSUser user(id);
    // Without a configured nickname, an id starting with ab12 gives 玩家ab12.
    user.Set("nickname", app.Setting(TDSUser::kNicknameSetting, "玩家" + id.substr(0, 4)));
    user.Set("avatar", app.Setting(TDSUser::kAvatarSetting));
    return user;
}

void SignedIn(const SdkTaskRef<TDSUser>& task, TDSUser user) {
    // Stored before the task completes, so a routine that waited for it already finds the user in
    // the cache. The order also matters because the next line moves the user away.
    Prefs::Get().SetString(TDSUser::kCachedUserKey, user.Encode());
    task->Resolve(std::move(user));
}

}  // namespace

SdkTaskRef<TDSUser> TDSUser::LoginWithTapTap() {
    auto task = std::make_shared<SdkTask<TDSUser>>();
    SdkCallQueue::Get().Post([task] {
        if (!TapBootstrap::IsInitialized()) {
            task->Fail("TDSUser: the sign-in SDK is not initialised");
            return;
        }
        if (SdkDialog::Enabled()) {
            // The player picks the account (or cancels) in the stand-in's own picker.
            TDSUser account = ConfiguredAccount();
            const ComposedText caption{"{0}  ({1})", {account.GetString("nickname").value_or(""),
                                                      account.ObjectId().substr(0, 6)}};
            std::vector<SdkDialog::Choice> choices;
            choices.push_back({caption, [task, account] { SignedIn(task, account); },
                               account.GetString("avatar").value_or("")});
            choices.push_back({kCancelText, [task] { task->Fail("TDSUser: sign-in cancelled by the player"); }, ""});
            SdkDialog::Show(kPickerTitle, {kPickerLine}, std::move(choices));
            return;
        }
        const std::string outcome = Application::Get().Setting(kOutcomeSetting, "signed_in");
        if (outcome == "cancelled") {
            task->Fail("TDSUser: sign-in cancelled by the player");
            return;
        }
        if (outcome != "signed_in") {
            task->Fail("TDSUser: sign-in failed");
            return;
        }
        SignedIn(task, ConfiguredAccount());
    });
    return task;
}

SdkTaskRef<bool> TDSUser::Logout() {
    auto task = std::make_shared<SdkTask<bool>>();
    // The session ends at once (the call may come while the application quits); the answer follows.
    Prefs::Get().DeleteKey(kCachedUserKey);
    SdkCallQueue::Get().Post([task] { task->Resolve(true); });
    return task;
}

}  // namespace corvane::platform
