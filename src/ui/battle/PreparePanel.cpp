/*
 * Draws weighted random buffs, keeps the taken ones and manages clone charges until the player
 * starts the battle or goes home. Awake resets the screen through Open, then wires the buttons. A
 * draw passes through StartDrawSequence, DrawSequence and DrawBuff, which leaves its result in
 * qiyubuff; TakeOffer moves it to qiyuBuffs and records its id in the profile. Video buttons just
 * request an ad, and the reward comes back as an event to AdVideoWatchCompleted. drawing_ keeps
 * draws from overlapping, leaving_ blocks presses after start or close, and GetedBuffNum enforces
 * kMaxBuffs.
 */
#include "ui/battle/PreparePanel.h"

#include <stdexcept>

#include "battle/Player.h"
#include "battle/SceneLoader.h"
#include "battle/StationManager.h"
#include "core/Boxed.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "core/Utils.h"
#include "data/ReadJson.h"
#include "online/AppInterface.h"
#include "platform/AssetCatalogue.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "profile/GetAttribute.h"
#include "profile/PlayerData.h"
#include "ui/battle/StageFlow.h"
#include "ui/ScreenTexts.h"

namespace corvane {

using platform::Debug::Log;
using platform::Ref;

namespace {

// The group is added on first use and found again later, so a popup needs none in its layout.
platform::CanvasGroup* GroupOf(platform::GameObject* go) {
    if (!go) return nullptr;
    auto* g = go->GetComponent<platform::CanvasGroup>();
    return g ? g : go->AddComponent<platform::CanvasGroup>();
}

// Matches `show` against the icon rows' ids; an id without a row gives null, which is passed on as
// the texture.
std::shared_ptr<platform::Texture> IconOf(int show) {
    ReadJson& data = *ReadJson::Instance();
    for (const icon& row : data.Icons)
        if (row.id == show) return data.FindIcon(TextOf(row.text));
    return nullptr;
}

void Activate(const Ref<platform::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

}  // namespace

void PreparePanel::Awake() {
    Open();
    Wire();
}

// Paired with OnDisable, which names the same object and method, so video rewards are listened for
// just while the panel is enabled.
void PreparePanel::OnEnable() {
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_AD_ADD,
                                                 DataEventHandlerFunction(this, &PreparePanel::AdVideoWatchCompleted));
}

void PreparePanel::OnDisable() {
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_AD_ADD,
                                                    DataEventHandlerFunction(this, &PreparePanel::AdVideoWatchCompleted));
}

// Puts the screen in its starting state: the free draw is the one draw button showing, and
// startBtn stays hidden until TakeOffer shows it.
void PreparePanel::Open() {
    RefreshStats();
    Activate(QiYuBtn, true);
    Activate(adQiYuBtn, false);
    Activate(startBtn, false);
    if (QiYuObj) QiYuObj->SetActive(false);
    if (CopyObj) CopyObj->SetActive(false);
    qiyuBuffs.clear();
    qiyubuff.reset();
    GetedBuffNum = 0;
    // A missing slot is skipped without shifting the others: the slot at index 2 is still labelled
    // 3. The childCount checks keep GetChild within range for slots with fewer children.
    for (size_t k = 0; k < Slots.size(); ++k) {
        platform::GameObject* slot = Slots[k].Get();
        if (!slot) continue;
        if (auto* frame = slot->GetComponent<platform::Image>()) frame->SetSprite(StageFlow::QualityFrame(0));
        platform::Transform* t = slot->transform();
        if (t->childCount() > 1)
            if (auto* icon = t->GetChild(1)->gameObject()->GetComponent<platform::RawImage>()) icon->SetTexture(defaultRawImage);
        if (t->childCount() > 2)
            if (auto* text = t->GetChild(2)->gameObject()->GetComponent<platform::Text>())
                text->SetComposedText(ScreenTexts::kEffectSlot, {std::to_string(k + 1)});
    }
    if (treasure) treasure->Play("5_loop", true);
}

void PreparePanel::Wire() {
    // Handlers hold a Ref and test it on each press, so a press after the panel is gone calls
    // nothing.
    Ref<PreparePanel> self(this);
    auto on = [&](const Ref<platform::Button>& b, void (PreparePanel::*fn)()) {
        if (b) b->onClick.AddListener([self, fn] { if (self) (self.Get()->*fn)(); });
    };
    on(QiYuBtn, &PreparePanel::FreeDraw);
    on(GetBtn, &PreparePanel::TakeOffer);
    on(CopyBtn, &PreparePanel::OpenCopy);
    on(CloseCopyBtn, &PreparePanel::CloseCopy);
    on(startBtn, &PreparePanel::StartGame);
    on(closeBtn, &PreparePanel::GoHome);
    if (adQiYuBtn)
        adQiYuBtn->onClick.AddListener([] {
            Log("奇遇");
            AppInterface::Instance()->ShowADbyName("QiYu");
        });
    if (RefBtn)
        RefBtn->onClick.AddListener([] {
            Log("刷新奇遇");
            AppInterface::Instance()->ShowADbyName("RefQiYu");
        });
    if (getFiveCopyBtn)
        getFiveCopyBtn->onClick.AddListener([] {
            Log("分身");
            AppInterface::Instance()->ShowADbyName("Copy");
        });
}

// Run on opening and again after each taken buff, so the profile's stage values are recomputed
// with that buff recorded. The casts cut any fraction: 120.9 would be stored as 120.
void PreparePanel::RefreshStats() {
    PlayerData& p = *PlayerData::Instance();
    p.SetHpInGame(int(GetAttribute::GetHp()));
    p.SetAtt(int(GetAttribute::Getatk()));
}

// --- adventure buffs -------------------------------------------------------------------------------

void PreparePanel::FreeDraw() {
    if (leaving_ || drawing_) return;
    Activate(QiYuBtn, false);
    StartDrawSequence();
}

void PreparePanel::StartDrawSequence() {
    if (treasure) treasure->Play("5_open", false);
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_PLAY_MUSIC, Boxed("getReward"));
    StartRoutine(DrawSequence());
}

platform::Routine PreparePanel::DrawSequence() {
    // Set across the whole wait, so neither FreeDraw nor a "QiYu" video can begin a second draw
    // while the treasure opens.
    drawing_ = true;
    Log("OpenAni");
    co_await platform::WaitForSeconds{kOpenSeconds};
    Log("HideAni");
    drawing_ = false;
    // DrawBuff fills the popup's widgets before Pop shows them; when nothing could be drawn the
    // popup stays closed, and the treasure returns to its loop either way.
    if (DrawBuff()) Pop(QiYuObj.Get());
    if (treasure) treasure->Play("5_loop", true);
}

bool PreparePanel::DrawBuff() {
    ReadJson& data = *ReadJson::Instance();
    std::vector<int> weights;
    // Each row adds its weight, zero ones included, so positions in weights and BoxDrops stay
    // equal: a drawn index of 2 means BoxDrops[2]. Skipping rows here would pair the draw with the
    // wrong id.
    for (const BoxDrop& row : data.BoxDrops) weights.push_back(row.weight);
    int chosen = -1;
    try {
        chosen = Utils::weightedRandomSelection(weights);
    } catch (const std::invalid_argument&) {
        platform::Debug::LogError("boxDrop: no row with a positive weight; no adventure buff can be drawn");
        return false;
    }
    // The drop row just names a buff; its id is looked up in BuffTables, where the first match
    // wins.
    const int id = data.BoxDrops[size_t(chosen)].id;
    const BuffTable* buff = nullptr;
    for (const BuffTable& row : data.BuffTables)
        if (row.id == id) {
            buff = &row;
            break;
        }
    if (!buff) {
        platform::Debug::LogError("buffTable: no row with id " + std::to_string(id) + " (drawn from boxDrop)");
        return false;
    }
    QiYuBuff offer{*buff, TextOf(buff->text), StageFlow::QualityColor(buff->quality), IconOf(buff->show)};
    if (buffImage) buffImage->SetTexture(offer.texture);
    if (buffAttr) {
        buffAttr->SetText(offer.buffAttr);
        buffAttr->SetColor(offer.newColor);
    }
    if (qualityLight) qualityLight->SetSprite(StageFlow::QualityFrame(buff->quality));
    // Stored last, once the widgets have read it. The failure returns above come before any
    // change, so a redraw that fails leaves the earlier offer on screen and still takeable.
    qiyubuff = std::move(offer);
    return true;
}

void PreparePanel::TakeOffer() {
    if (leaving_ || !qiyubuff || GetedBuffNum >= kMaxBuffs) return;
    // Moving the value out leaves the optional engaged, so the reset that follows is what makes a
    // second press stop at the check above.
    QiYuBuff taken = std::move(*qiyubuff);
    qiyubuff.reset();  // the offer is gone with the first press
    if (auto* g = GroupOf(QiYuObj.Get())) g->SetInteractable(false);
    qiyuBuffs.push_back(taken);
    // The id goes into the profile before RefreshStats, so health and attack are computed with the
    // new buff already there.
    PlayerData::Instance()->AddBuffDic(taken.buff.id);
    RefreshSlots();
    RefreshStats();
    ++GetedBuffNum;
    Ref<PreparePanel> self(this);
    // Runs once the shrink is over, by which time the count has gone up: after the first and
    // second buff (1 and 2, below 3) the video button appears, after the third it does not. A
    // start or close pressed during the shrink keeps it hidden too.
    Shrink(QiYuObj.Get(), [self] {
        if (!self) return;
        if (self->QiYuObj) self->QiYuObj->SetActive(false);
        Activate(self->adQiYuBtn, self->GetedBuffNum < kMaxBuffs && !self->leaving_);
    });
    // One buff is enough to start, and the button does not wait for the shrink.
    Activate(startBtn, true);
    if (GetedBuffNum >= kMaxBuffs) Activate(adQiYuBtn, false);
}

void PreparePanel::RefreshSlots() {
    // Redraws the taken buffs from the first slot on, bounded by both lists; slots beyond the last
    // buff keep the empty look Open gave them.
    for (size_t k = 0; k < qiyuBuffs.size() && k < Slots.size(); ++k) {
        platform::GameObject* slot = Slots[k].Get();
        if (!slot) continue;
        const QiYuBuff& b = qiyuBuffs[k];
        if (auto* frame = slot->GetComponent<platform::Image>()) frame->SetSprite(StageFlow::QualityFrame(b.buff.quality));
        platform::Transform* t = slot->transform();
        if (t->childCount() > 1)
            if (auto* icon = t->GetChild(1)->gameObject()->GetComponent<platform::RawImage>()) icon->SetTexture(b.texture);
        if (t->childCount() > 2)
            if (auto* text = t->GetChild(2)->gameObject()->GetComponent<platform::Text>())
                text->SetComposedText(ScreenTexts::kEffectSlotBuff,
                                      {std::to_string(k + 1), platform::TextPiece::FromTable(b.buffAttr)});
    }
}

// --- clones -----------------------------------------------------------------------------------------

void PreparePanel::OpenCopy() {
    if (leaving_ || !CopyObj) return;
    ReadJson& data = *ReadJson::Instance();
    const Item* item = nullptr;
    for (const Item& row : data.Items)
        if (row.id == kCopyItemId) {
            item = &row;
            break;
        }
    if (item) {
        const platform::Color color = StageFlow::QualityColor(item->quality);
        if (copyImage) copyImage->SetTexture(IconOf(item->show));
        if (CopyName) {
            CopyName->SetText(TextOf(item->name));
            CopyName->SetColor(color);
        }
        if (copyqualityLight) {
            copyqualityLight->SetSprite(StageFlow::QualityFrame(item->quality));
            copyqualityLight->SetColor(color);
        }
    } else {
        // Without the row, the picture, name and frame stay as they were; the popup still opens
        // with the current count.
        platform::Debug::LogError("item: no row with id " + std::to_string(kCopyItemId) + " (the clone item)");
    }
    ShowCopyCount();
    Pop(CopyObj.Get());
}

void PreparePanel::CloseCopy() {
    if (!CopyObj || !CopyObj->activeSelf()) return;
    // Stops presses during the shrink, when the popup is still active; Pop switches them on again
    // at the next opening.
    if (auto* g = GroupOf(CopyObj.Get())) g->SetInteractable(false);
    Ref<platform::GameObject> popup = CopyObj;
    Shrink(CopyObj.Get(), [popup] {
        if (popup) popup->SetActive(false);
    });
}

void PreparePanel::ShowCopyCount() {
    if (copyNum) copyNum->SetText("x" + std::to_string(PlayerData::Instance()->CopyNum()));
}

// --- leaving ----------------------------------------------------------------------------------------

void PreparePanel::StartGame() {
    // Repeats the rule behind the hidden start button, so a direct call cannot begin a stage
    // without a buff either.
    if (leaving_ || GetedBuffNum == 0) return;
    // Set before the panel is deactivated, so a popup callback that is still pending sees it and
    // does not bring the video button back.
    leaving_ = true;
    gameObject()->SetActive(false);
    if (StationManager* sm = StageFlow::Stage()) sm->GameState = EGameState::Playing;
    if (Player* player = Player::Existing()) player->InitCopy();
}

void PreparePanel::GoHome() {
    if (leaving_) return;
    // Nothing in this class clears the flag, so one press settles it: no second scene load, and no
    // start afterwards.
    leaving_ = true;
    platform::Assets::LoadScene(SceneLoader::kHomeScene);
}

// --- videos -----------------------------------------------------------------------------------------

void PreparePanel::AdVideoWatchCompleted(Corvane::EventArgs& e) {
    const std::string name = e.Data().ToString();
    if (name == "QiYu") {
        // Checked again here because the video ends some time after its button was pressed, and
        // the state may have changed since.
        if (leaving_ || drawing_ || GetedBuffNum >= kMaxBuffs) {
            Log("奇遇: no more adventure buffs can be taken now; the draw is not made");
            return;
        }
        StartDrawSequence();
    } else if (name == "RefQiYu") {
        // Needs an open popup with an untaken offer. TakeOffer empties qiyubuff at once, so a
        // redraw arriving during the shrink changes nothing.
        if (QiYuObj && QiYuObj->activeSelf() && qiyubuff) DrawBuff();
    } else if (name == "Copy") {
        PlayerData& p = *PlayerData::Instance();
        // Adds to the stored charges: 2 become 7. The popup's number is then rewritten from the
        // profile.
        p.SetCopyNum(p.CopyNum() + kCopiesPerVideo);
        ShowCopyCount();
    }
}

// --- popups -----------------------------------------------------------------------------------------

void PreparePanel::Pop(platform::GameObject* popup) {
    if (!popup) return;
    popup->SetActive(true);
    // Needed on each opening, as closing leaves the same group switched off.
    if (auto* g = GroupOf(popup)) g->SetInteractable(true);
    StageFlow::PopIn(popup->transform(), popup->GetComponent<platform::Image>());
}

void PreparePanel::Shrink(platform::GameObject* popup, std::function<void()> done) {
    // The follow-up runs even without a popup, so TakeOffer can still offer the next video when
    // QiYuObj is not set.
    if (!popup) {
        if (done) done();
        return;
    }
    StageFlow::PopOut(popup->transform(), popup->GetComponent<platform::Image>(), std::move(done));
}

}  // namespace corvane
