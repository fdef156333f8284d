/*
 * Runs one chest slot, from waiting to opened. SetData reads the slot from PlayerData and goes to
 * ShowBox or HideBox; ShowBox works out the finish time and starts the Countdown and Breathe
 * routines. Countdown sets ready_, which OpenBox requires, while OpenBoxNow opens the chest
 * without that test. Opening stores the items and empties the slot, then passes the items to the
 * chest screen. The isPlay flag tells whether the row currently shows a chest.
 */
#include "ui/home/BoxItem_GK.h"

#include <vector>

#include "data/ReadJson.h"
#include "online/AppInterface.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TextFormat.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "profile/PlayerData.h"
#include "ui/TapSound.h"
#include "ui/home/BoxPanel.h"

namespace corvane {

using platform::DateTime;

// Hours appear only when needed: 3725 gives "01:02:05", 125 gives "02:05" and 7 gives "00:07".
// Negative input counts as 0.
std::string BoxItem_GK::FormatSeconds(long long s) {
    if (s < 0) s = 0;
    const long long hours = s / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
    auto two = [](long long v) { return platform::ToStringD(v, 2); };
    if (hours >= 1) return two(hours) + ":" + two(minutes) + ":" + two(seconds);
    if (minutes >= 1) return two(minutes) + ":" + two(seconds);
    return "00:" + two(seconds);
}

void BoxItem_GK::Start() {
    if (bound_) return;
    bound_ = true;
    platform::Ref<BoxItem_GK> self(this);
    OnTap(openBoxButton.Get(), [self] {
        if (self) self->OpenBox();
    });
    OnTap(videoButton.Get(), [self] {
        if (!self || !self->isPlay) return;
        // The chest screen is told which row is asking before the video is requested, so the
        // request is known by the time the video ends.
        if (self->boxPanel) self->boxPanel->AskVideoFor(self.Get());
        AppInterface::Instance()->ShowADbyName(kAdName);
    });
}

void BoxItem_GK::OnEnable() {
    if (!isPlay) return;
    // The handles show whether a routine is already running, so enabling does not start a second
    // one beside it.
    if (!countdown_) countdown_ = StartRoutine(Countdown());
    if (!breathe_ && imageAni) breathe_ = StartRoutine(Breathe());
}

void BoxItem_GK::OnDisable() {
    // Deactivation stops the routines; the next enable starts them again.
    countdown_.reset();
    breathe_.reset();
}

// An index out of range, an empty slot and a slot without chest data all show as an empty row. The
// earlier myBoxData may remain then, and isPlay being false is what blocks its opening.
void BoxItem_GK::SetData(int index) {
    const auto& slots = PlayerData::Instance()->BoxItem_GK();
    if (index >= 0 && size_t(index) < slots.size() && slots[size_t(index)] && slots[size_t(index)]->boxItemData) {
        myBoxData = slots[size_t(index)];
        boxIndex = index;
        ShowBox();
    } else {
        HideBox();
    }
}

void BoxItem_GK::HideBox() {
    isPlay = false;
    ready_ = false;
    // The handles are cleared as well as stopped, since OnEnable starts a routine only when its
    // handle is empty.
    if (countdown_) StopRoutine(countdown_);
    if (breathe_) StopRoutine(breathe_);
    countdown_.reset();
    breathe_.reset();
    if (nameText) nameText->SetText(kEmptyName);
    const auto& frames = ReadJson::Instance()->qualityImage;
    if (bgImage) bgImage->SetSprite(frames.empty() ? nullptr : frames[0]);
    if (imageAni) imageAni->gameObject()->SetActive(false);
    if (timeImage) timeImage->SetActive(false);
    if (openBoxButton) openBoxButton->gameObject()->SetActive(false);
    if (videoButton) videoButton->gameObject()->SetActive(false);
}

void BoxItem_GK::ShowBox() {
    if (!myBoxData || !myBoxData->boxItemData) return HideBox();
    const BoxItemData& box = *myBoxData->boxItemData;
    isPlay = true;
    ready_ = false;
    if (nameText) nameText->SetText(TextOf(box.name));
    const auto& frames = ReadJson::Instance()->qualityImage;
    if (bgImage) bgImage->SetSprite(size_t(box.quality) < frames.size() ? frames[size_t(box.quality)] : nullptr);
    if (imageAni) {
        // The chest's clip "<quality>_loop", drawn from the generated chest pictures.
        imageAni->gameObject()->SetActive(true);
        const std::string key = "chest/chest_" + std::to_string(box.quality) + "_loop";
        auto& catalogue = platform::AssetCatalogue::Get();
        // If the catalogue lacks the picture, the image keeps its earlier sprite.
        if (catalogue.Contains(key, platform::AssetKind::Texture))
            imageAni->SetSprite(platform::Sprite::Create(catalogue.LoadNow<platform::Texture>(key)));
        // An inactive row starts nothing here; OnEnable does it later, because isPlay is already
        // true.
        if (isActiveAndEnabled()) breathe_ = StartRoutine(Breathe());
    }
    if (timeImage) timeImage->SetActive(true);
    if (openBoxButton) {
        openBoxButton->gameObject()->SetActive(true);
        // Visible but locked until Countdown reaches the end.
        openBoxButton->SetInteractable(false);
    }
    if (videoButton) videoButton->gameObject()->SetActive(true);
    if (timeText) timeText->SetText("");
    getBoxTime = myBoxData->time;
    // The table gives the waiting time in minutes: 30 becomes 1800 seconds, counted from the time
    // stored with the slot.
    openBoxTime = getBoxTime.AddSeconds(double(box.time) * 60.0);
    if (isActiveAndEnabled()) countdown_ = StartRoutine(Countdown());
}

platform::Routine BoxItem_GK::Countdown() {
    for (;;) {
        const DateTime now = platform::Engine::Get().Now();
        // Taken from the clock on every round, so late wake-ups do not add to the wait. The
        // division drops fractions: with 0.4 seconds left the result is 0 and the chest is ready.
        const long long remaining = (openBoxTime.Ticks() - now.Ticks()) / DateTime::kTicksPerSecond;
        if (timeText) timeText->SetText(FormatSeconds(remaining));
        if (remaining <= 0) {
            if (timeText) timeText->SetText("00:00");
            if (videoButton) videoButton->gameObject()->SetActive(false);
            getBoxTime = openBoxTime = now;
            ready_ = true;
            if (openBoxButton) openBoxButton->SetInteractable(true);
            co_return;
        }
        co_await platform::WaitForSeconds{1.0f};
    }
}

platform::Routine BoxItem_GK::Breathe() {
    platform::Transform* t = imageAni ? imageAni->transform() : nullptr;
    // Without an image there is nothing to scale, so the routine ends at once.
    if (!t) co_return;
    for (;;) {
        // Each tween is awaited before the next begins, giving an endless pulse of 1.2 seconds
        // between full size and 1.06.
        platform::Tween grow = platform::Tween::Scale(t, 1.06f, 0.6f).SetEase(platform::Ease::InOutQuad);
        co_await grow;
        platform::Tween shrink = platform::Tween::Scale(t, 1.0f, 0.6f).SetEase(platform::Ease::InOutQuad);
        co_await shrink;
    }
}

void BoxItem_GK::OpenBox() {
    if (!isPlay || !ready_) return;
    OpenBoxNow();
}

void BoxItem_GK::OpenBoxNow() {
    if (!isPlay || !myBoxData || !myBoxData->boxItemData) return;
    platform::Debug::Log(kOpenLog);
    PlayerData* profile = PlayerData::Instance();
    // A copy, because the slot is later found by comparing with this entry, whatever happens to
    // myBoxData in between.
    const BoxItemData_GK entry = *myBoxData;
    std::vector<EquipMentPtr> items;
    // The items and the emptied slot are one stored change: the chest can neither come back after a
    // restart nor be opened without its items.
    profile->ChangeTogether([&] {
        items = profile->BoxAddEquip(entry.boxItemData->id);
        std::vector<std::optional<BoxItemData_GK>> slots = profile->BoxItem_GK();
        // The remembered index is used only if that slot still holds this entry. Otherwise the
        // first equal slot is emptied, and just that one, so an identical second chest stays.
        if (boxIndex >= 0 && size_t(boxIndex) < slots.size() && slots[size_t(boxIndex)] == entry)
            slots[size_t(boxIndex)].reset();
        else
            for (auto& slot : slots)
                if (slot == entry) {
                    slot.reset();
                    break;
                }
        profile->SetBoxItem_GK(std::move(slots));
    });
    if (boxPanel) boxPanel->ShowRewardFrame(items);
    // Clears isPlay, so another tap finds nothing to open.
    HideBox();
    myBoxData.reset();
}

}  // namespace corvane
